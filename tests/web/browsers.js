// The two browser engines the page's tests drive, behind one small set of calls: Debian's
// Chromium through playwright-core (headless, WebGL on SwiftShader) and Debian's Firefox ESR
// through puppeteer-core over WebDriver BiDi (in a window on the X server DISPLAY names, where
// it has WebGL on llvmpipe). Neither driver downloads a browser.
'use strict';

const fs = require('fs');
const path = require('path');

const kWaitMilliseconds = 15000;

// A program from a setting, else from PATH.
function findProgram(setting, names) {
  if (process.env[setting]) return process.env[setting];
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of names) {
      const file = path.join(folder, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error(`no ${names[0]} on PATH (install Debian's ${names[0]}, or set ${setting} to one)`);
}

// What every page offers the tests, whichever engine draws it.
class Page {
  constructor(engine, page) {
    this.engine = engine;
    this.page = page;
    this.errors = [];
    this.dialogs = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('dialog', (dialog) => {
      this.dialogs.push(dialog.type());
      dialog.accept().catch(() => {});
    });
  }

  evaluate(fn, argument) {
    return this.page.evaluate(fn, argument);
  }

  // Waits until `fn(argument)` in the page is true, at most kWaitMilliseconds; `what` names
  // the state waited for when it does not come.
  async waitFor(what, fn, argument) {
    try {
      if (this.engine === 'chromium') await this.page.waitForFunction(fn, argument, { timeout: kWaitMilliseconds });
      else await this.page.waitForFunction(fn, { timeout: kWaitMilliseconds, polling: 50 }, argument);
    } catch (error) {
      throw new Error(`waited ${kWaitMilliseconds / 1000} s for ${what}: ${error.message.split('\n')[0]}`);
    }
  }

  goto(url) {
    return this.page.goto(url);
  }
  close() {
    return this.page.close();
  }
  reload() {
    return this.page.reload();
  }
  screenshot(file) {
    return this.page.screenshot({ path: file });
  }
  click(selector) {
    return this.page.click(selector);
  }
  focus(selector) {
    return this.page.focus(selector);
  }
  get mouse() {
    return this.page.mouse;
  }

  setViewport(width, height) {
    return this.engine === 'chromium'
      ? this.page.setViewportSize({ width, height })
      : this.page.setViewport({ width, height });
  }

  // Keys as "Control+Shift+z": held in order, the last one pressed.
  async press(keys) {
    if (this.engine === 'chromium') return this.page.keyboard.press(keys);
    const names = keys.split('+');
    const key = names.pop();
    for (const name of names) await this.page.keyboard.down(name);
    await this.page.keyboard.press(key);
    for (const name of names.reverse()) await this.page.keyboard.up(name);
  }

  type(text) {
    return this.page.keyboard.type(text);
  }

  async boundingBox(selector) {
    const element = await this.page.$(selector);
    if (!element) throw new Error(`no ${selector} in the page`);
    return element.boundingBox();
  }

  // The file at `file` (or the files, an array) chosen in the file input `selector`, as the
  // browser's file dialog gives it.
  async chooseFile(selector, file) {
    if (this.engine === 'chromium') return this.page.setInputFiles(selector, file);
    const element = await this.page.$(selector);
    return element.uploadFile(...[].concat(file));
  }

  // Presses `keys`, waits for the file chooser they open, and chooses `file` in it.
  async chooseFileAfterKeys(keys, file) {
    if (this.engine === 'chromium') {
      const [chooser] = await Promise.all([
        this.page.waitForEvent('filechooser', { timeout: kWaitMilliseconds }),
        this.press(keys),
      ]);
      return chooser.setFiles(file);
    }
    const opened = this.page.waitForFileChooser({ timeout: kWaitMilliseconds });
    await this.press(keys);
    return (await opened).accept([file]);
  }

  // A script that runs in every document the page loads, before the document's own.
  addStartScript(fn) {
    return this.engine === 'chromium' ? this.page.addInitScript(fn) : this.page.evaluateOnNewDocument(fn);
  }
}

// { engine, version, newPage(width, height), close() } for 'chromium' or 'firefox'. A page's
// newTab() opens another page of the same profile, as a second tab of the browser is.
async function launch(engine) {
  if (engine === 'chromium') {
    const { chromium } = require('playwright-core');
    const browser = await chromium.launch({
      executablePath: findProgram('CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome']),
      args: [
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        '--disable-quic',
      ],
    });
    return {
      engine,
      version: browser.version(),
      newPage: async (width, height) => {
        const context = await browser.newContext({ viewport: { width, height } });
        // Nothing beyond the page's own file, and what it makes itself, may be asked for.
        const refused = [];
        await context.route('**/*', (route) => {
          const url = route.request().url();
          if (/^(file|data|blob):/.test(url)) return route.continue();
          refused.push(url);
          return route.abort();
        });
        // A page, and other tabs of the same browser profile beside it, sharing its storage.
        const tab = async () => {
          const page = new Page(engine, await context.newPage());
          page.refused = refused;
          page.newTab = tab;
          return page;
        };
        return tab();
      },
      close: () => browser.close(),
    };
  }
  if (engine === 'firefox') {
    if (!process.env.DISPLAY) throw new Error('Firefox draws WebGL only in a window: run under an X server (DISPLAY)');
    const puppeteer = require('puppeteer-core');
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: findProgram('FIREFOX', ['firefox-esr', 'firefox']),
      headless: false,
      extraPrefsFirefox: { 'network.proxy.type': 0, 'browser.download.always_ask_before_handling_new_types': false },
    });
    return {
      engine,
      version: await browser.version(),
      newPage: async (width, height) => {
        const refused = [];
        const tab = async () => {
          const page = new Page(engine, await browser.newPage());
          page.refused = refused;
          page.newTab = tab;
          page.page.on('request', (request) => {
            if (!/^(file|data|blob|about):/.test(request.url())) refused.push(request.url());
          });
          await page.setViewport(width, height);
          return page;
        };
        return tab();
      },
      close: () => browser.close(),
    };
  }
  throw new Error(`no engine ${engine}: chromium or firefox`);
}

module.exports = { launch };
