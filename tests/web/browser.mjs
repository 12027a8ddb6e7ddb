// The page's tests and benchmark drive the system's own browsers through this one interface, so
// that each test is written once for every engine. None is ever downloaded.
//   Chromium (/usr/bin/chromium) and Firefox (firefox-esr, WebDriver BiDi): puppeteer-core.
//   WebKit (WebKitGTK's MiniBrowser through WebKitWebDriver, in a private Xvfb):
//   selenium-webdriver.
// Both run on Debian 12's own Node, 18.20.4: puppeteer-core 24 asks for Node 18 or later;
// selenium-webdriver 4.27.0 is its last release that does (4.28.0 asks for Node 22.13, 4.28.1
// and later for 18.20.5 or more).
//
//   const browser = await launchBrowser(engine);      // engine: one of `engines`; options:
//       // chromiumArgs (more command-line flags), firefoxPrefs (more preferences)
//   const page = await browser.open(url, options);    // a fresh page of its own; by default it
//       // waits until the window is up or the page shows its problem message. Options:
//       // width, height (CSS px of the viewport, 800 x 700), scale (device pixels per CSS px,
//       // 1 or 2), javaScript (false: scripts off), wait (false: return at once), problem
//       // (true: the page is meant to show its problem message).
//   await page.evaluate(fn, arg)      // fn(arg) in the page, awaited; its JSON-able result
//   await page.waitFor(fn, arg)       // until fn(arg) in the page is truthy (20 s at most)
//   await page.click(selector)        // a mouse click in the middle of the element
//   await page.clickAt(x, y)          // a mouse click at viewport CSS px
//   await page.moveTo(x, y)           // the mouse moved there, no button pressed
//   await page.press(key)             // 'Space', 'Enter', 'Tab', 'Shift+Tab', 'ArrowLeft', ...
//   await page.box(selector)          // {x, y, width, height} in viewport CSS px
//   await page.screenshot()           // PNG of the viewport, a Buffer
//   await page.colourAt(x, y)         // [r, g, b] the browser shows at viewport CSS px (x, y)
//   await page.named(role, name)      // ids of the elements a screen reader gets with that
//                                     // role ('button', 'image', ...) and accessible name
//   await page.setScale(scale, width, height)  // device pixel ratio and viewport changed at
//       // once, as a zoom does; WebKit's driver cannot (it throws there)
//   page.problems                     // errors nobody caught, as strings (see below)
//   await page.close(); await browser.close();
//   test(name, [options], fn)         // node:test's test
//   windowOrProblem                   // for page.waitFor: the window or its message is up
//
// serveFolder(folder, {refuse, before}) serves a folder on 127.0.0.1; `before` is a function run
// in each HTML page before any of the page's own scripts (to remove a browser feature).
//
// A step is made again only for a fault of a browser or its driver, each named where it is
// made again; every such retry is said on stderr and, as one line, added to the file that
// CITAC_RETRIES names, which scripts/test.sh shows at its end, so that a passing run shows it.
import puppeteer from 'puppeteer-core';
import {Builder, Capabilities, Key} from 'selenium-webdriver';

import {pixelOf} from './png.mjs';

import {execFileSync, spawn} from 'node:child_process';
import {appendFileSync} from 'node:fs';
import {readFile, realpath} from 'node:fs/promises';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';

export const engines = ['chromium', 'firefox', 'webkit'];

function onPath(...names) {
    for (const name of names) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {
            // not this one
        }
    }
    throw new Error(`none of ${names.join(', ')} on PATH`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A retry, said and counted as at the top.
export function retried(what) {
    const line = `${path.basename(process.argv[1])} ${process.argv[2]}: ${what}`;
    console.error(`retried: ${line}`);
    if (process.env.CITAC_RETRIES)
        appendFileSync(process.env.CITAC_RETRIES, line + '\n');
}

// ---- Chromium and Firefox ---------------------------------------------------------------------

export const chromiumArgs = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    // Timers of a page nobody looks at are not slowed down.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    // Chromium's sandbox refuses to run as root.
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])];

function launchPuppeteer(engine, javaScript = true, extraArgs = [], prefs = {}) {
    if (engine === 'chromium')
        return puppeteer.launch({executablePath: onPath('chromium', 'chromium-browser'),
            headless: true, args: [...chromiumArgs, ...extraArgs]});
    return puppeteer.launch({browser: 'firefox', executablePath: onPath('firefox-esr', 'firefox'),
        headless: true,
        extraPrefsFirefox: {...prefs, ...(javaScript ? {} : {'javascript.enabled': false})}});
}

const keyNames = {Space: ' '};

// What both kinds of page do alike, through their own evaluate, clickAt and screenshot.
class Page {
    async click(selector) {
        const {x, y, width, height} = await this.box(selector);
        await this.clickAt(x + width / 2, y + height / 2);
    }
    box(selector) {
        return this.evaluate(boxOf, selector);
    }
    async colourAt(x, y) {
        return pixelOf(await this.screenshot(), x, y,
                       await this.evaluate(() => window.devicePixelRatio));
    }
}

class PuppeteerPage extends Page {
    constructor(context, page) {
        super();
        this.context = context;
        this.page = page;
        this.problems = [];
        page.on('pageerror', (error) => this.problems.push(String(error)));
    }
    evaluate(fn, arg) {
        return this.page.evaluate(fn, arg);
    }
    async waitFor(fn, arg, timeout = 20000) {
        await this.page.waitForFunction(fn, {timeout, polling: 20}, arg);
    }
    clickAt(x, y) {
        return this.page.mouse.click(x, y);
    }
    moveTo(x, y) {
        return this.page.mouse.move(x, y);
    }
    async press(key) {
        const keys = key.split('+').map((name) => keyNames[name] ?? name);
        for (const name of keys.slice(0, -1))
            await this.page.keyboard.down(name);
        await this.page.keyboard.press(keys.at(-1));
        for (const name of keys.slice(0, -1).reverse())
            await this.page.keyboard.up(name);
    }
    async screenshot() {
        return Buffer.from(await this.page.screenshot({encoding: 'base64'}), 'base64');
    }
    async named(role, name) {
        const found = await this.page.$$(`::-p-aria([name=${JSON.stringify(name)}]` +
            `[role=${JSON.stringify(role)}])`);
        return Promise.all(found.map((handle) => handle.evaluate((element) => element.id)));
    }
    setScale(scale, width, height) {
        return this.page.setViewport({width, height, deviceScaleFactor: scale});
    }
    close() {
        return this.context.close();
    }
}

class PuppeteerBrowser {
    constructor(engine, browser) {
        this.engine = engine;
        this.browser = browser;
        this.withoutScripts = null;
    }
    async open(url, {width = 800, height = 700, scale = 1, javaScript = true, wait = true} = {}) {
        let browser = this.browser;
        if (!javaScript && this.engine === 'firefox')
            // Firefox's protocol cannot turn scripts off for one page; a preference can.
            browser = this.withoutScripts ??= await launchPuppeteer(this.engine, false);
        const context = await browser.createBrowserContext();
        const page = new PuppeteerPage(context, await context.newPage());
        if (!javaScript && this.engine === 'chromium')
            await page.page.setJavaScriptEnabled(false);
        await page.page.setViewport({width, height, deviceScaleFactor: scale});
        await page.page.goto(url);
        if (wait && javaScript)
            await page.waitFor(windowOrProblem);
        return page;
    }
    async close() {
        await this.withoutScripts?.close();
        await this.browser.close();
    }
}

// ---- WebKit -----------------------------------------------------------------------------------

// A helper process ends with the test that started it, also one that fails or is cut off.
function stopOnExit(child) {
    const stop = () => child.kill();
    process.once('exit', stop);
    return () => {
        process.off('exit', stop);
        stop();
    };
}

// WebKitGTK needs an X server: a private Xvfb on a display it picks itself.
async function startXvfb() {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten',
        'tcp'], {stdio: ['ignore', 'ignore', 'ignore', 'pipe']});
    const display = await new Promise((resolve, reject) => {
        let text = '';
        xvfb.stdio[3].on('data', (data) => {
            text += data;
            if (text.includes('\n'))
                resolve(':' + text.trim());
        });
        xvfb.on('exit', () => reject(new Error('Xvfb did not start')));
    });
    return {display, stop: stopOnExit(xvfb)};
}

async function freePort() {
    const server = net.createServer();
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const {port} = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

// One WebKitWebDriver for each device pixel ratio: GTK takes a display's scale from GDK_SCALE
// when the browser starts.
async function startWebKitDriver(display, scale) {
    const port = await freePort();
    const driver = spawn(onPath('WebKitWebDriver'), [`--port=${port}`],
        {stdio: 'ignore', env: {...process.env, DISPLAY: display, GDK_SCALE: String(scale),
            GDK_DPI_SCALE: String(1 / scale),
            // There is no GPU here: its emulation by Mesa was once seen to leave part of a
            // canvas undrawn on a busy machine, and the page's pixels are what is tested.
            WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1'}});
    const url = `http://127.0.0.1:${port}`;
    for (let tries = 0; ; ++tries) {
        try {
            await (await fetch(url + '/status')).json();
            break;
        } catch (error) {
            if (tries > 200)
                throw new Error(`WebKitWebDriver did not answer: ${error}`);
            await sleep(50);
        }
    }
    return {url, stop: stopOnExit(driver)};
}

// On a busy machine WebKitGTK's driver now and then never answers a command; a step that takes
// this long fails with its name rather than hanging the test until CTest ends it.
function within(seconds, what, promise) {
    let timer;
    const late = new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error(`WebKit: ${what}: no answer in ${seconds} s`)),
                           seconds * 1000);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

const miniBrowser = '/usr/lib/' + (process.arch === 'arm64' ? 'aarch64' : 'x86_64') +
    '-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const seleniumKeys = {Space: Key.SPACE, Enter: Key.ENTER, Tab: Key.TAB, Shift: Key.SHIFT,
    ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN};

// Errors nobody caught, gathered by the page itself: WebDriver tells none.
function gatherProblems() {
    window.citacUncaught = [];
    window.addEventListener('error', (event) => window.citacUncaught.push(String(event.message)));
    window.addEventListener('unhandledrejection',
        (event) => window.citacUncaught.push(String(event.reason)));
}

class WebDriverPage extends Page {
    constructor(driver) {
        super();
        this.driver = driver;
        this.problems = [];
    }
    async evaluate(fn, arg) {
        const result = await within(90, 'a script in the page', this.driver.executeAsyncScript(
            `const done = arguments[arguments.length - 1];
             Promise.resolve().then(() => (${fn})(arguments[0]))
                 .then((value) => done({value}), (error) => done({error: String(error)}));`,
            arg));
        if ('error' in result)
            throw new Error(result.error);
        return result.value;
    }
    async waitFor(fn, arg, timeout = 20000) {
        const start = Date.now();
        while (!(await this.evaluate(fn, arg))) {
            if (Date.now() - start > timeout)
                throw new Error(`not within ${timeout} ms: ${fn}`);
            await sleep(20);
        }
    }
    async clickAt(x, y) {
        await this.driver.actions().move({x: Math.round(x), y: Math.round(y), duration: 0})
            .press().release().perform();
    }
    async moveTo(x, y) {
        await this.driver.actions().move({x: Math.round(x), y: Math.round(y), duration: 0})
            .perform();
    }
    async press(key) {
        const keys = key.split('+').map((name) => seleniumKeys[name] ?? name);
        let actions = this.driver.actions();
        for (const name of keys)
            actions = actions.keyDown(name);
        for (const name of [...keys].reverse())
            actions = actions.keyUp(name);
        await actions.perform();
    }
    async screenshot() {
        return Buffer.from(await this.driver.takeScreenshot(), 'base64');
    }
    async named(role, name) {
        const ids = [];
        for (const element of await this.driver.findElements({css: 'body *'})) {
            // An element that is not shown has no accessible object, and the driver says so
            // with an error.
            const found = await Promise.all([element.getAriaRole(), element.getAccessibleName()])
                .catch(() => []);
            if (found[0] === role && found[1] === name)
                ids.push(await element.getAttribute('id'));
        }
        return ids;
    }
    setScale() {
        throw new Error('WebKitWebDriver cannot change the device pixel ratio of a page');
    }
    async close() {
        try {
            this.problems.push(...await this.evaluate(() => window.citacUncaught ?? []));
        } finally {
            // A browser that does not end goes with its X server when the test ends.
            await within(30, 'ending the session', this.driver.quit()).catch(
                (error) => console.error(String(error)));
        }
    }
}

class WebDriverBrowser {
    constructor(x) {
        this.engine = 'webkit';
        this.x = x;
        this.drivers = new Map();
    }
    async open(url, {width = 800, height = 700, scale = 1, javaScript = true, wait = true,
        problem = false} = {}) {
        if (!this.drivers.has(scale))
            this.drivers.set(scale, await startWebKitDriver(this.x.display, scale));
        const capabilities = new Capabilities({browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': {binary: miniBrowser,
                args: ['--automation', ...(javaScript ? [] : ['--enable-javascript=false'])]}});
        // On a busy machine WebKitWebDriver now and then never answers the request for a new
        // session (about 1 in 20 test runs of 4 at once); it is asked once more.
        let driver;
        for (let tries = 1; !driver; ++tries) {
            const starting = new Builder().usingServer(this.drivers.get(scale).url)
                .withCapabilities(capabilities).build();
            driver = await within(30, 'starting MiniBrowser', starting).catch((error) => {
                if (tries === 2)
                    throw error;
                retried(`${error}; starting it once more`);
                starting.then((late) => late.quit(), () => {});
            });
        }
        const page = new WebDriverPage(driver);
        await within(30, 'setting the timeouts', driver.manage().setTimeouts({script: 60000}));
        // The window's size is set so that the viewport inside the browser's frame is wanted.
        const window = driver.manage().window();
        await within(30, 'sizing the window', window.setRect({x: 0, y: 0, width, height}));
        await within(30, 'opening about:blank', driver.get('about:blank'));
        // A MiniBrowser that starts on a busy machine may take its display's scale only after
        // its first page: the page to test is loaded once it has.
        await page.waitFor((scale) => window.devicePixelRatio === scale, scale);
        const [innerWidth, innerHeight] = await page.evaluate(() => [innerWidth, innerHeight]);
        await within(30, 'sizing the window', window.setRect({width: 2 * width - innerWidth,
            height: 2 * height - innerHeight}));
        // WebKitGTK 2.50's WebAssembly now and then traps in the program's first drawing, about
        // one load in two thousand on a busy machine, and the page then says, as it should,
        // that it did not load. In the build with Emscripten's checks it traps with
        // values no step of the program makes (a stack pointer of 0x46505885: a wasm global,
        // which no store to memory reaches), in 6 of 900 loads; with the engine's on-stack
        // replacement off (JSC_useWasmOSR=0, JSC_useWasmIPIntLoopOSR=0,
        // JSC_useWasmLLIntLoopOSR=0) in none of 900, so the fault is its tier-up inside a
        // running loop. Such a load is made once more; a page that fails twice is left to the
        // test.
        for (let tries = 1; ; ++tries) {
            await within(60, `opening ${url}`, driver.get(url));
            if (!javaScript)
                break;
            await page.evaluate(gatherProblems);
            if (!wait)
                break;
            await page.waitFor(windowOrProblem);
            // WebDriver tells no error of the page's start; its message at least is said.
            const [shown, uncaught] = await page.evaluate(() => [
                document.getElementById('problem').hidden
                    ? '' : document.getElementById('problem').textContent,
                window.citacUncaught]);
            if (!shown)
                break;
            console.error(`WebKit: ${url} shows "${shown}"; uncaught: [${uncaught}]`);
            if (problem || tries === 2 || !shown.includes('se nenačetla'))
                break;
            retried(`${url} did not start; loading it once more`);
        }
        return page;
    }
    async close() {
        for (const driver of this.drivers.values())
            driver.stop();
        this.x.stop();
    }
}

// ---- both -------------------------------------------------------------------------------------

// The tests take node:test's test from here with the rest.
export {test} from 'node:test';

// The page is up: its window, or the message that stands in its place.
export function windowOrProblem() {
    return document.documentElement.dataset.ready === 'true' ||
        !document.getElementById('problem').hidden;
}

function boxOf(selector) {
    const box = document.querySelector(selector).getBoundingClientRect();
    return {x: box.x, y: box.y, width: box.width, height: box.height};
}

// `chromiumArgs`: more of Chromium's switches (the benchmark's --js-flags=--expose-gc).
export async function launchBrowser(engine, {chromiumArgs = [], firefoxPrefs = {}} = {}) {
    if (!engines.includes(engine))
        throw new Error(`engine ${engine}: not one of ${engines.join(', ')}`);
    if (engine === 'webkit')
        return new WebDriverBrowser(await startXvfb());
    return new PuppeteerBrowser(engine,
        await launchPuppeteer(engine, true, chromiumArgs, firefoxPrefs));
}

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
};

// Serves the folder `root` on 127.0.0.1 at a free port, answering 404 for the files named in
// `refuse`; `before` as at the top. Each request's name and status go to `requests` if given.
// A path that is no UTF-8 after its %-escapes are read is answered 400; nothing that lies outside
// the folder, a link's target included, is served.
export async function serveFolder(folder, {refuse = [], before, requests} = {}) {
    const root = await realpath(path.resolve(folder));
    const beforeName = 'test-before-page.js';
    const server = http.createServer(async (request, response) => {
        let name = request.url;
        response.on('finish', () => requests?.push({name, status: response.statusCode}));
        try {
            name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1);
        } catch {
            response.writeHead(400).end();
            return;
        }
        if (name === '' || name.endsWith('/'))
            name += 'index.html';
        const headers = (type) => ({'Content-Type': type, 'Cache-Control': 'no-store'});
        if (before && name === beforeName) {
            response.writeHead(200, headers(types['.js'])).end(`(${before})();`);
            return;
        }
        try {
            const file = await realpath(path.join(root, path.normalize(name)));
            if (!file.startsWith(root + path.sep) || refuse.includes(name)) {
                response.writeHead(404).end();
                return;
            }
            let body = await readFile(file);
            if (before && path.extname(name) === '.html')
                body = body.toString().replace('<head>',
                    `<head>\n<script src="${beforeName}"></script>`);
            response.writeHead(200, headers(types[path.extname(name)] ||
                'application/octet-stream'));
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        // A browser keeps its connections open for a while; they need not end by themselves.
        close: () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}
