// The designer page in one browser engine, opened from file:// with every other request
// refused: its calls equal the native build's bit for bit, its picture matches the software
// preview's, and what a person drags, types, presses, opens and saves does what the page says.
// --page is the page with the test hooks, --shipped the page as it ships.
//   node check-page.js --engine chromium|firefox --page FILE --shipped FILE --work DIR and the tools' paths
'use strict';

const fs = require('fs');
const path = require('path');
const { launch } = require('./browsers.js');
const { compare, pagePicture, previewPicture } = require('./page_pictures.js');
const { nativeTriangles } = require('./native_frames.js');
const {
  check,
  same,
  showSun,
  openPage,
  holdSize,
  kFadeInFrames,
  kFrameMilliseconds,
  failures,
  dragSun,
} = require('./page_driving.js');
const person = require('./page_person_checks.js');
const fileChecks = require('./page_file_checks.js');
const work = require('./page_work_checks.js');
const { smallWindows, desktopTargets } = require('./page_layout_checks.js');
const { ownTextures } = require('./page_texture_checks.js');
const { textureRecipes } = require('./page_recipe_checks.js');

// Suns in degrees: high over the tower's left, near the top-left corner, half off the right
// edge, and behind the tower, where the flare has faded out.
const kSuns = [
  [-5, 14],
  [-34, 24],
  [39, 9],
  [10, 15],
];
// The software rasteriser each engine draws WebGL with here.
const kRenderers = { chromium: /SwiftShader/, firefox: /llvmpipe/ };
const kInputs = ['page', 'shipped', 'starter', 'hostsim', 'preview', 'flarebake', 'flaretextures', 'reader', 'dll'];

function options() {
  const o = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  if (!kRenderers[o.engine]) throw new Error(`--engine ${o.engine}: chromium or firefox`);
  for (const input of kInputs) {
    if (!o[input] || !fs.existsSync(o[input])) {
      throw new Error(`--${input} ${o[input]}: no such file; build its preset first (make test builds them all)`);
    }
  }
  return o;
}

async function moduleCalls(page, o) {
  const camera = await page.evaluate(async () => (await window.designer).camera());
  for (const sun of kSuns) {
    await showSun(page, sun, 0);
    const frames = await page.evaluate(
      async ([count, ms]) => (await window.designer).recordFrames(count, ms),
      [kFadeInFrames, kFrameMilliseconds],
    );
    const native = nativeTriangles(o, camera, frames);
    const drawn = frames.reduce((n, frame) => n + frame.triangles.length, 0);
    check(
      same(
        frames.map((frame) => frame.triangles),
        native,
      ),
      `the DrawTriangle calls of ${kFadeInFrames} frames, sun at ${sun}, equal native hostsim's`,
      `${drawn} triangles`,
    );
  }
}

async function pictures(page, o) {
  for (const sun of kSuns) {
    await showSun(page, sun);
    const agreement = compare(await pagePicture(page), await previewPicture(page, o, sun));
    check(agreement.agrees, `the picture of the sun at ${sun} matches the preview's`, agreement.text);
  }
  for (const fault of ['not-additive', 'next-texture']) {
    await page.evaluate(async (name) => (await window.designer).plantFault(name), fault);
    await showSun(page, kSuns[0]);
    const agreement = compare(await pagePicture(page), await previewPicture(page, o, kSuns[0]));
    check(!agreement.agrees, `a renderer with the fault ${fault} does not match`, agreement.text);
    await page.evaluate(async () => (await window.designer).plantFault(null));
  }
  // With depth writes off, a nearer triangle leaves a farther one drawn after it visible.
  const depthTest = (fault) =>
    page.evaluate(
      async ([planted]) => {
        const { WebGLRenderer, FaultyRenderer, RS } = (await window.designer).parts;
        const canvas = document.createElement('canvas');
        canvas.width = 8;
        canvas.height = 8;
        const real = new WebGLRenderer(canvas, []);
        const r = planted ? new FaultyRenderer(real, planted, 0) : real;
        const corner = (x, y, z, diffuse) => ({ x, y, z, rhw: 1, diffuse, specular: 0xff000000, u: 0, v: 0 });
        const triangle = (z, diffuse) =>
          r.DrawTriangle([corner(0, 0, z, diffuse), corner(16, 0, z, diffuse), corner(0, 16, z, diffuse)], -1);
        r.BeginFrame(0, 0, 0);
        r.SetRenderState(RS.ZENABLE, 1);
        r.SetRenderState(RS.ZWRITEENABLE, 0);
        triangle(0.2, 0xffff0000);
        triangle(0.8, 0xff00ff00);
        r.EndFrame();
        const pixel = new Uint8Array(4);
        real.gl.readPixels(2, 5, 1, 1, real.gl.RGBA, real.gl.UNSIGNED_BYTE, pixel);
        const lose = real.gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
        return [...pixel.slice(0, 3)];
      },
      [fault],
    );
  const drawn = await depthTest(null);
  const planted = await depthTest('depth-always-written');
  check(
    same(drawn, [0, 255, 0]) && same(planted, [255, 0, 0]),
    'with depth writes off a farther triangle drawn after a nearer one shows; forced on, it does not',
    `${drawn}, and ${planted}`,
  );
}

// A driver reset: the page says the picture is lost, and draws it again, as before, once the
// context is back, without a reload.
async function contextLoss(page, o) {
  const said = async (what, pattern) =>
    page
      .waitFor(what, (p) => new RegExp(p).test(document.querySelector('#message').textContent), pattern)
      .then(
        () => true,
        () => false,
      );
  await page.evaluate(() => {
    window.lostContext = window.started.contextLoss();
    window.lostContext.loseContext();
  });
  const lost = await said('the message of a lost context', 'context is lost');
  // While it is lost the view says it is being restored, not the sun, and a picture opened
  // is refused for that reason, not for a browser without WebGL.
  const whileLost = await page.evaluate(async () => {
    (await window.designer).drawFrame();
    return document.querySelector('#caption').textContent;
  });
  const picture = path.join(o.work, 'while lost.png');
  fs.writeFileSync(picture, 'not read while the context is lost');
  await page.evaluate(() => {
    document.querySelector('#message').textContent = '';
  });
  await page.chooseFile('#backdrop', picture);
  const refused = await said('the picture refused while the context is lost', 'being restored');
  check(
    whileLost.startsWith('the view is being restored') && refused,
    'while the context is lost the caption says the view is being restored, and so does a picture opened',
    `${whileLost}; ${await page.evaluate(() => document.querySelector('#message').textContent)}`,
  );
  await page.evaluate(() => window.lostContext.restoreContext());
  const back = await said('the message of the context given back', 'drawn again');
  await showSun(page, kSuns[0]);
  const agreement = compare(await pagePicture(page), await previewPicture(page, o, kSuns[0]));
  check(
    lost && back && agreement.agrees,
    'a lost WebGL context is said, and once it is back the picture matches the preview again',
    agreement.text,
  );
  await contextNotRestored(page, o, said);
}

// A context the browser never gives back: the page offers a view made anew, which draws as
// the preview does and still follows the pointer.
async function contextNotRestored(page, o, said) {
  await page.evaluate(() => window.started.contextLoss().loseContext());
  const offered = await said('the offer of a new view', 'Rebuild the view');
  const shown = await page.evaluate(() => document.querySelector('#rebuild-view')?.hidden === false);
  if (!check(offered && shown, 'a context not given back is said, with a button that rebuilds the view')) return;
  await page.click('#rebuild-view');
  const rebuilt = await said('the view rebuilt', 'view is rebuilt');
  await showSun(page, kSuns[0]);
  const agreement = compare(await pagePicture(page), await previewPicture(page, o, kSuns[0]));
  const followed = await dragSun(page, 'the sun dragged on the new view', [200, 100], [300, 150]);
  const hidden = await page.evaluate(() => document.querySelector('#rebuild-view')?.hidden !== false);
  check(
    rebuilt && agreement.agrees && followed && hidden && !(await page.evaluate(() => window.started.contextLost())),
    'the rebuilt view draws as the preview does, and the sun follows the pointer on it',
    `${agreement.text}; dragged ${followed}, button hidden ${hidden}`,
  );
}

// The figures of each frame are not spoken: only a change of the sun or the flare is.
async function quietStatus(page) {
  const spoken = await page.evaluate(async () => {
    const live = [...document.querySelectorAll('[role=status], [role=alert], [aria-live]')].filter(
      (e) => e.id !== 'message' && e.id !== 'no-picture',
    );
    const changes = [];
    const watch = new MutationObserver((records) => records.forEach((r) => changes.push(r.target.textContent)));
    live.forEach((e) => watch.observe(e, { childList: true, characterData: true, subtree: true }));
    window.started.resume();
    await new Promise((done) => setTimeout(done, 2000));
    const still = changes.length;
    document.querySelector('#toggle').click();
    await new Promise((done) => setTimeout(done, 300));
    document.querySelector('#toggle').click();
    await new Promise((done) => setTimeout(done, 300));
    window.started.pause();
    watch.disconnect();
    return { still, toggled: changes.slice(still), regions: live.map((e) => e.id) };
  });
  check(
    spoken.still === 0 &&
      spoken.toggled.length === 2 &&
      /flare off/.test(spoken.toggled[0]) &&
      /flare on/.test(spoken.toggled[1]),
    'the live region is quiet while nothing changes and says the flare off and on',
    `${spoken.still} changes in 2 s, then ${JSON.stringify(spoken.toggled)} in ${spoken.regions}`,
  );
}

// A still page draws nothing: frames run while the sun moves and the fade goes on, and stop
// once it has settled, until the next change.
async function restingPage(page) {
  const draws = (milliseconds) => page.evaluate(async (ms) => (await window.designer).countDraws(ms), milliseconds);
  const settle = () => new Promise((done) => setTimeout(done, 1500));
  await page.evaluate(async () => (await window.designer).resume());
  await settle();
  const still = await draws(1000);
  await page.focus('#picture canvas');
  const moved = await Promise.all([draws(400), page.press('ArrowLeft')]).then(([n]) => n);
  await settle();
  const stillAgain = await draws(1000);
  const toggled = await Promise.all([draws(400), page.click('#toggle')]).then(([n]) => n);
  await page.click('#toggle');
  await settle();
  const stillAfterToggle = await draws(1000);
  await page.evaluate(async () => (await window.designer).pause());
  check(
    still === 0 && moved > 0 && stillAgain === 0 && toggled > 0 && stillAfterToggle === 0,
    'a still page makes no draw call; a moved sun or the flare switched draws until the fade settles',
    `${still} draw calls in a still second, ${moved} after an arrow key, then ${stillAgain}; ` +
      `${toggled} after the flare was switched, then ${stillAfterToggle}`,
  );
}

// The page as it ships starts and draws, and hands the tests nothing.
async function shippedPage(browser, o) {
  const page = await browser.newPage(...fileChecks.kWorkWindow);
  try {
    await page.goto('file://' + path.resolve(o.shipped));
    await page.waitFor('the page as it ships to draw a frame', () =>
      /fade \d/.test(document.querySelector('#caption').textContent),
    );
    const hooks = await page.evaluate(() => typeof window.designer);
    check(
      hooks === 'undefined' && page.errors.length === 0,
      'the page as it ships draws a frame and has no test hooks',
      `window.designer is ${hooks}; ${page.errors.join('; ')}`,
    );
  } finally {
    await page.close();
  }
}

async function main() {
  const o = options();
  fs.rmSync(o.work, { recursive: true, force: true });
  fs.mkdirSync(o.work, { recursive: true });
  const browser = await launch(o.engine);
  console.log(`${o.engine} ${browser.version}`);
  try {
    await shippedPage(browser, o);
    const page = await openPage(browser, o, fileChecks.kWorkWindow);
    const name = await page.evaluate(async () => (await window.designer).rendererName());
    if (!check(kRenderers[o.engine].test(name), `WebGL draws on ${kRenderers[o.engine].source}`, name)) return;
    await fileChecks.starterSave(page, o);
    await holdSize(page, 640, 360);
    await moduleCalls(page, o);
    await pictures(page, o);
    await contextLoss(page, o);
    await quietStatus(page);
    await restingPage(page);
    await person.dragAndSlider(page);
    await person.typedNumbers(page);
    await person.slidersKeepTypedValues(page);
    await person.keys(page);
    await person.tabbing(page);
    await person.arrowKeys(page);
    const { savedFile } = await fileChecks.files(page, o);
    await fileChecks.workKept(page, o.engine);
    await fileChecks.layout(page, o, o.engine);
    await smallWindows(page, fileChecks.kWorkWindow);
    await desktopTargets(page, fileChecks.kWindows, fileChecks.kWorkWindow);
    await fileChecks.backdrop(page, o, o.engine);
    await ownTextures(page, o);
    await textureRecipes(page, o);
    await fileChecks.withoutWebGL(browser, page, o, savedFile);
    await work.typingEnds(page, o);
    await work.typingKeptOnLeaving(page, o);
    await work.twoTabs(page, o);
    await work.keptWorkUnusable(page);
    await work.undoLimit(page);
    check(page.errors.length === 0, 'no script errors', page.errors.join('; '));
    check(page.refused.length === 0, 'the page asked for nothing beyond its own file', page.refused.join(' '));
  } finally {
    await browser.close();
  }
}

main().then(
  () => {
    console.log(failures() === 0 ? 'the page passes' : `${failures()} checks failed`);
    process.exitCode = failures() === 0 ? 0 : 1;
  },
  (error) => {
    console.error(`check-page: ${error.stack || error.message}`);
    process.exitCode = 1;
  },
);
