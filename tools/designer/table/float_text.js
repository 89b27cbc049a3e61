// Floats as text, exactly: a decimal read as the float its C++ literal gives (the nearest,
// ties to even), a float's nine significant digits, and the shortest text that reads back as
// the same float.
// Reads as the C++ compiler and std::from_chars do (tools/lib/elements/element_table.cpp);
// tests/web/check-table-reader.mjs holds the two to the same bits.
import { floatBits, bitsFloat } from './float_bits.js';

const kSignificandBits = 24;
const kLowestScale = -149; // the smallest subnormal is 2^-149
const kHighestScale = 104; // the largest float is (2^24 - 1) * 2^104
const kNegativeZeroBits = 0x80000000;

const bitLength = (n) => n.toString(2).length;

// [+-]digits[.digits][e[+-]digits], or with the digits only after the point.
const kDecimal = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

// An exponent this large puts any decimal a table file can hold beyond the float range, or
// below it, however many digits come before it.
const kExponentSaturation = 1000000000;

// The power of ten of a decimal's first non-zero digit (its exponent saturating).
function leadingPower(significand, exponent) {
  const point = significand.indexOf('.');
  const integerEnd = point < 0 ? significand.length : point;
  const first = significand.search(/[1-9]/);
  if (first < 0) return 0;
  const place = first < integerEnd ? integerEnd - first - 1 : -(first - integerEnd);
  return place + exponent;
}

// The float of a decimal's magnitude: { bits } or { beyondFloat: true }; null when the text is
// no decimal. The sign is the text's own, -0 included.
function parseDecimal(text) {
  if (!kDecimal.test(text)) return null;
  const negative = text[0] === '-';
  const body = text[0] === '+' || text[0] === '-' ? text.slice(1) : text;
  const e = body.search(/[eE]/);
  const significand = e < 0 ? body : body.slice(0, e);
  let exponent = 0;
  if (e >= 0) {
    const digits = body.slice(e + 1).replace(/^[+-]/, '');
    for (let i = 0; i < digits.length; i++) {
      if (exponent < kExponentSaturation) exponent = exponent * 10 + (digits.charCodeAt(i) - 48);
    }
    if (body[e + 1] === '-') exponent = -exponent;
  }
  const sign = negative ? kNegativeZeroBits : 0;
  const power = leadingPower(significand, exponent);
  const allDigits = significand.replace('.', '');
  if (!/[1-9]/.test(allDigits)) return { bits: sign };
  if (power > 39) return { beyondFloat: true };
  if (power < -46) return { bits: sign };
  const point = significand.indexOf('.');
  const fractionDigits = point < 0 ? 0 : significand.length - point - 1;
  const decimalExponent = exponent - fractionDigits;
  let numerator = BigInt(allDigits);
  let denominator = 1n;
  if (decimalExponent >= 0) numerator *= 10n ** BigInt(decimalExponent);
  else denominator = 10n ** BigInt(-decimalExponent);
  // value = numerator / denominator = q * 2^scale with q of 24 bits, or fewer at the bottom.
  let scale = bitLength(numerator) - bitLength(denominator) - kSignificandBits;
  const quotient = (s) => (s >= 0 ? [numerator, denominator << BigInt(s)] : [numerator << BigInt(-s), denominator]);
  let [n, d] = quotient(scale);
  if (n / d >= 1n << BigInt(kSignificandBits)) [n, d] = quotient(++scale);
  if (n / d < 1n << BigInt(kSignificandBits - 1)) [n, d] = quotient(--scale);
  if (scale < kLowestScale) [n, d] = quotient((scale = kLowestScale));
  let q = n / d;
  const twiceRemainder = (n - q * d) * 2n;
  if (twiceRemainder > d || (twiceRemainder === d && (q & 1n) === 1n)) q += 1n;
  if (q === 1n << BigInt(kSignificandBits)) {
    q >>= 1n;
    scale++;
  }
  if (scale > kHighestScale) return { beyondFloat: true };
  const magnitude =
    q < 1n << BigInt(kSignificandBits - 1)
      ? Number(q)
      : (scale - kLowestScale + 1) * 2 ** (kSignificandBits - 1) + Number(q - (1n << BigInt(kSignificandBits - 1)));
  return { bits: (sign + magnitude) >>> 0 };
}

// The exact decimal digits of a finite, non-zero float's magnitude and the power of ten of
// the first: value = 0.d1d2d3... * 10^(power + 1).
function exactDigits(bits) {
  const field = (bits >>> 23) & 0xff;
  const fraction = bits & 0x7fffff;
  const q = BigInt(field === 0 ? fraction : fraction + 0x800000);
  const scale = field === 0 ? kLowestScale : field - 150;
  let digits;
  let pointFromEnd; // digits after the decimal point
  if (scale >= 0) {
    digits = (q << BigInt(scale)).toString();
    pointFromEnd = 0;
  } else {
    digits = (q * 5n ** BigInt(-scale)).toString();
    pointFromEnd = -scale;
  }
  const leadingZeros = digits.length - digits.replace(/^0+/, '').length;
  digits = digits.slice(leadingZeros);
  return { digits, power: digits.length - pointFromEnd - 1 };
}

// Nine significant digits, ties to even, laid out without an exponent from 1e-5 to below 1e9,
// trailing zeros dropped.
function nineDigits(bits) {
  bits >>>= 0;
  const field = (bits >>> 23) & 0xff;
  if (field === 0xff) return bits & 0x7fffff ? 'nan' : bits & kNegativeZeroBits ? '-inf' : 'inf';
  const sign = bits & kNegativeZeroBits ? '-' : '';
  const magnitude = bits & 0x7fffffff;
  if (magnitude === 0) return sign + '0';
  let { digits, power } = exactDigits(magnitude);
  if (digits.length > 9) {
    let head = BigInt(digits.slice(0, 9));
    const rest = digits.slice(9);
    const half = rest[0] > '5' || (rest[0] === '5' && /[1-9]/.test(rest.slice(1)));
    const tie = rest[0] === '5' && !/[1-9]/.test(rest.slice(1));
    if (half || (tie && (head & 1n) === 1n)) head += 1n;
    digits = head.toString();
    if (digits.length > 9) {
      digits = digits.slice(0, 9);
      power++;
    }
  }
  digits = digits.padEnd(9, '0');
  const kept = digits.replace(/0+$/, '') || '0';
  if (power >= -5 && power < 9) {
    if (power < 0) return sign + '0.' + '0'.repeat(-power - 1) + kept;
    const whole = digits.slice(0, power + 1);
    const after = kept.length > power + 1 ? kept.slice(power + 1) : '';
    return sign + whole + (after ? '.' + after : '');
  }
  return sign + kept[0] + (kept.length > 1 ? '.' + kept.slice(1) : '') + 'e' + power;
}

// The shortest decimal a table reader reads back as exactly this finite float; "-0" for -0.
function shortest(bits) {
  bits >>>= 0;
  if ((bits & 0x7fffffff) === 0) return bits ? '-0' : '0';
  const value = bitsFloat(bits);
  for (let precision = 1; precision <= 9; precision++) {
    const candidates = [String(Number(value.toPrecision(precision))), value.toPrecision(precision)];
    for (const text of candidates) {
      const read = parseDecimal(text.replace('e+', 'e'));
      if (read && read.bits === bits) return text.replace('e+', 'e');
    }
  }
  return nineDigits(bits);
}

// A decimal the reader accepts, as the float it makes of it.
const readFloat = (text) => bitsFloat(parseDecimal(text).bits);
// A float's shortest text.
const shortestOf = (value) => shortest(floatBits(value));

export { parseDecimal, nineDigits, shortest, readFloat, shortestOf };
