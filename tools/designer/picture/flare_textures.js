// The flare's textures by the names the module asks the renderer for: the contract's format
// with the texture's number, as flare/flare_resources.h has it.
import contract from '../../../host/dll_contract.json' with { type: 'json' };

const [kNameStart, kNameEnd] = contract.textureNameFormat.split('%d');

// The texture of a name the module asks for, 0 to `count` - 1, or -1 for any other name.
export function flareTextureIndex(name, count) {
  if (typeof name !== 'string' || !name.startsWith(kNameStart) || !name.endsWith(kNameEnd)) return -1;
  const digits = name.slice(kNameStart.length, name.length - kNameEnd.length);
  return /^[0-9]$/.test(digits) && Number(digits) < count ? Number(digits) : -1;
}
