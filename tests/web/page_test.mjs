// The page as a document: the window's client area with its title and language, the buttons at
// their stored places, what a screen reader is given, a plain Czech message instead of a blank
// page when a piece cannot load, and one beside the window when a handler fails.
// Usage: node page_test.mjs ENGINE DESKTOP_REFERENCE_TOOL SITE_DIR
import {launchBrowser, serveFolder, test} from './browser.mjs';
import {canvasPixel, desktopReferences, green, leftAlone, red, resetBus, runAndRead,
    waitForPixel} from './drawing.mjs';

import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before} from 'node:test';
import {pathToFileURL} from 'node:url';

const [engine, tool, site] = process.argv.slice(2);

let browser;
let server;
let stored;
before(async () => {
    browser = await launchBrowser(engine);
    server = await serveFolder(site);
    [stored] = desktopReferences(tool, ['load']);
});
after(async () => {
    await browser?.close();
    await server?.close();
});

// Returns the page once closed: its problems are all known then.
async function withPage(url, options, body) {
    const page = await browser.open(url, options);
    try {
        await body(page);
    } finally {
        await page.close();
    }
    return page;
}

test('the page is the window: title, language, the drawing in the middle of the window colour',
    () => withPage(server.url, {}, async (page) => {
        const facts = await page.evaluate(() => {
            const canvas = document.querySelector('#window canvas').getBoundingClientRect();
            const root = document.documentElement;
            return {
                title: document.title,
                lang: document.documentElement.lang,
                translate: document.documentElement.getAttribute('translate'),
                background: getComputedStyle(document.body).backgroundColor,
                size: [canvas.width, canvas.height],
                margins: [canvas.left, root.clientWidth - canvas.right, canvas.top,
                    root.clientHeight - canvas.bottom],
                scrolls: root.scrollWidth > root.clientWidth ||
                    root.scrollHeight > root.clientHeight,
            };
        });
        const {margins, ...rest} = facts;
        assert.deepEqual(rest, {title: 'Čítač', lang: 'cs', translate: 'no',
            background: 'rgb(212, 208, 200)', size: [stored.width, stored.height],
            scrolls: false});
        // In the middle of the 800 x 700 viewport, at whole pixels: a margin each side is the
        // other's, or one pixel less.
        const [left, right, top, bottom] = margins;
        assert.ok(Number.isInteger(left) && Number.isInteger(top), `at ${left}, ${top}`);
        assert.ok(left > 0 && top > 0 && right - left >= 0 && right - left <= 1 &&
                  bottom - top >= 0 && bottom - top <= 1, `margins ${margins}`);
        // Around the drawing the page shows the window colour.
        assert.deepEqual(await page.colourAt(left / 2, 20), [212, 208, 200]);
        assert.deepEqual(await page.colourAt(20, top + stored.height + bottom / 2),
                         [212, 208, 200]);
    }));

test('the buttons stand at their stored rectangles in their fonts, and move with the drawing',
    () => withPage(server.url, {width: 300, height: 200}, async (page) => {
        const place = () => page.evaluate(() => [...document.querySelectorAll('button')].map((b) => {
            const box = b.getBoundingClientRect();
            const style = getComputedStyle(b);
            return {id: b.id, caption: b.textContent, x: box.x, y: box.y, width: box.width,
                height: box.height, font: [style.fontSize, style.fontWeight, style.fontFamily]};
        }));
        const font = ({pixelHeight, bold}) => [`${pixelHeight}px`, bold ? '700' : '400',
            '"DejaVu Sans Citac", "DejaVu Sans", sans-serif'];
        const [input, reset] = stored.buttons;
        assert.deepEqual(await place(), [
            {id: 'BitBtn1', caption: '0', x: input.x, y: input.y, width: input.width,
                height: input.height, font: font(input)},
            {id: 'Button1', caption: 'NULOVÁNÍ', x: reset.x, y: reset.y, width: reset.width,
                height: reset.height, font: font(reset)},
        ]);
        // The viewport is smaller than the drawing: the page scrolls, and all of it moves.
        const scrolled = await page.evaluate(() => {
            window.scrollTo(100, 150);
            const canvas = document.querySelector('#window canvas').getBoundingClientRect();
            return {x: window.scrollX, y: window.scrollY, canvas: [canvas.x, canvas.y]};
        });
        assert.deepEqual(scrolled, {x: 100, y: 150, canvas: [-100, -150]});
        const moved = await place();
        assert.deepEqual(moved.map((b) => [b.x, b.y]),
                         [[input.x - 100, input.y - 150], [reset.x - 100, reset.y - 150]]);
    }));

// What Chromium gives a screen reader, without the nodes it leaves out (its own accessibility
// tree; the other engines' drivers give only an element's role and name, checked below).
async function chromiumAccessibleNodes(page) {
    const session = await page.page.createCDPSession();
    const {nodes} = await session.send('Accessibility.getFullAXTree');
    return nodes.filter((node) => !node.ignored).map((node) => ({
        role: node.role?.value,
        name: node.name?.value,
        description: node.description?.value,
        live: node.properties?.find((p) => p.name === 'live')?.value.value,
    }));
}

test('a screen reader gets the buttons, one named drawing, and a polite live state text', () =>
    withPage(server.url, {}, async (page) => {
        const check = async (state, inputName) => {
            // Label in Name: a voice-control user says what the button shows.
            const caption = await page.evaluate(
                () => document.getElementById('BitBtn1').textContent);
            assert.ok(inputName.split(' ').includes(caption), `${inputName} for "${caption}"`);
            assert.deepEqual(await page.named('button', inputName), ['BitBtn1']);
            assert.deepEqual(await page.named('button', 'Nulování'), ['Button1']);
            assert.equal((await page.named('image', 'Schéma čítače a časový diagram')).length, 1);
            const live = await page.evaluate(() => [...document.querySelectorAll('[aria-live]')]
                .map((region) => [region.getAttribute('aria-live'),
                    region.textContent.trimEnd()]));
            assert.deepEqual(live, [['polite', state]]);
            if (engine !== 'chromium')
                return;
            const nodes = await chromiumAccessibleNodes(page);
            const of = (role) => nodes.filter((node) => node.role === role)
                .map(({name, description}) => ({name, description}));
            assert.deepEqual(of('button'), [
                // What a button does stays; the state, which changes, is the live text's.
                {name: inputName, description: 'Stisk přepne úroveň vstupu.'},
                {name: 'Nulování',
                    description: 'Stisk vynuluje výstupy, počet impulzů a časový diagram.'},
            ]);
            assert.deepEqual(of('image'), [{name: 'Schéma čítače a časový diagram',
                description: state}]);
            assert.equal(nodes.filter((node) => node.live === 'polite').length, 1);
        };
        await check('Vstup in: 0. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.', 'Vstup 0');
        for (let i = 0; i < 5; ++i)
            await page.click('#BitBtn1');
        await check('Vstup in: 1. Výstupy d c b a: 0 0 1 0. Počet impulzů: 2.', 'Vstup 1');
        await page.click('#Button1');
        await check('Vstup in: 0. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.', 'Vstup 0');
    }));

// Notes, from before the page's own scripts, every change to the document after the program's
// start (the one that marks the page ready, in the same batch as the rest of the start).
function watchAfterStart() {
    window.changesAfterStart = [];
    let started = false;
    new MutationObserver((records) => {
        if (started)
            window.changesAfterStart.push(...records.map((record) => [record.type,
                record.target.nodeName, record.attributeName ?? '']));
        else
            started = records.some((record) => record.attributeName === 'data-ready');
    }).observe(document, {subtree: true, childList: true, characterData: true, attributes: true});
}

test('left alone once it is up, the page changes nothing of itself: no text, no name, no focus',
    async () => {
        const watched = await serveFolder(site, {before: watchAfterStart});
        try {
            const page = await withPage(watched.url, {}, async (page) => {
                await leftAlone(page);
                assert.deepEqual(await page.evaluate(() => [window.changesAfterStart,
                    document.activeElement.id]), [[], 'BitBtn1']);
            });
            assert.deepEqual(page.problems, []);
        } finally {
            await watched.close();
        }
    });

// What the page shows once it has loaded and had time to start the program behind a message.
const problemText = async (page) => {
    await page.waitFor(() => document.readyState === 'complete');
    return page.evaluate(async () => {
        await new Promise((resolve) => setTimeout(resolve, 500));
        const problem = document.getElementById('problem');
        return {problem: problem.hidden ? '' : problem.textContent,
            window: !document.getElementById('window').hidden,
            parts: document.querySelectorAll('button, canvas').length,
            live: [...document.querySelectorAll('[aria-live]')].map((region) => region.textContent)
                .join(''),
            ready: document.documentElement.dataset.ready ?? ''};
    });
};

// A browser from before WebAssembly's exceptions: its WebAssembly refuses any module with a try
// (0x06) of no result (0x40), as Chrome before 95, Firefox before 100 and Safari before 15.2 do.
function withoutWasmExceptions() {
    const bytesOf = (source) => new Uint8Array(ArrayBuffer.isView(source) ? source.buffer : source);
    const hasTry = (source) => bytesOf(source).some((byte, i, all) =>
        byte === 0x06 && all[i + 1] === 0x40);
    const refusal = () => Promise.reject(new WebAssembly.CompileError('invalid opcode 0x6'));
    const validate = WebAssembly.validate;
    WebAssembly.validate = (source) => !hasTry(source) && validate(source);
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = (source, ...rest) => (source instanceof WebAssembly.Module ||
        !hasTry(source) ? instantiate(source, ...rest) : refusal());
    // The program's streamed wasm has exceptions in it.
    WebAssembly.instantiateStreaming = WebAssembly.compileStreaming = refusal;
}

// clang-format off
// what goes wrong                        how the page is opened                                what the page then says
const failures = [
    ['a browser without WebAssembly exceptions', {before: withoutWasmExceptions},                /příliš starý\. Čítač běží v prohlížeči Chrome nebo Edge 95, Firefox 100, Safari 15\.2/],
    ['no WebAssembly in the browser',       {before: () => { delete globalThis.WebAssembly; }},  /neumí WebAssembly/],
    ['the wasm cannot be compiled',         {before: () => { WebAssembly.instantiate = WebAssembly.instantiateStreaming = () => Promise.reject(new Error('refused')); }}, /část stránky se nenačetla/],
    ['the wasm is missing',                 {refuse: ['citac.wasm']},                             /část stránky se nenačetla/],
    ['the folder site opened from disk',    {fromDisk: true},                                     /přes webový server.*citac\.html/],
    // Any failure of the page's own script at its start: its error handling comes first.
    ['the page\'s script fails at once',     {before: () => { delete Element.prototype.setAttribute; }}, /část stránky se nenačetla/],
];
// clang-format on

for (const [what, how, message] of failures) {
    test(`${what}: the page says so in Czech`, async () => {
        const serving = how.refuse || how.before ? await serveFolder(site, how) : null;
        const url = how.fromDisk ? pathToFileURL(path.resolve(site, 'index.html')).href
            : (serving ?? server).url;
        try {
            await withPage(url, {problem: true}, async (page) => {
                const {problem, ...behind} = await problemText(page);
                assert.match(problem, message);
                // The message is all there is: nothing for the eye or a screen reader behind it.
                assert.deepEqual(behind, {window: false, parts: 0, live: '', ready: ''});
            });
        } finally {
            await serving?.close();
        }
    });
}

// The one error a handler can meet is the platform's timer shortage when the reset starts its
// flash: here the browser's setInterval gives no timer while `refuseTimers` is set.
function scarceTimers() {
    const setInterval = window.setInterval;
    window.refuseTimers = false;
    window.setInterval = (...args) => (window.refuseTimers ? 0 : setInterval(...args));
}

// WebKitGTK 2.50 lets the program's WebAssembly exception pass its C++ handler uncaught (the
// page then shows no message and the reset stays half done), so the test is not run there. The
// fault is its engine's interpreter: in its shell, the program's catch is missed, and taken with
// that interpreter off (JSC_useWasmIPInt=0); a module of a few instructions, a try with no result
// around a call_indirect with an argument, shows a catch missed the same way.
test('a handler that fails: the page says so in Czech below the drawing and goes on',
    {skip: engine === 'webkit' && 'WebKitGTK does not catch the program\'s WebAssembly exception'},
    async () => {
    const scarce = await serveFolder(site, {before: scarceTimers});
    try {
        const page = await withPage(scarce.url, {}, async (page) => {
            const said = (input, outputs, count) =>
                `Vstup in: ${input}. Výstupy d c b a: ${outputs}. Počet impulzů: ${count}.`;
            const seen = () => page.evaluate(() => {
                const problem = document.getElementById('problem');
                const canvas = document.querySelector('#window canvas').getBoundingClientRect();
                return {problem: problem.hidden ? '' : problem.textContent,
                    role: problem.getAttribute('role'),
                    below: problem.getBoundingClientRect().top >= canvas.bottom,
                    window: !document.getElementById('window').hidden,
                    canvas: [canvas.x, canvas.y],
                    state: document.getElementById('state').textContent.trimEnd()};
            });
            for (let i = 0; i < 5; ++i)
                await page.click('#BitBtn1');

            const {canvas} = await seen();
            await page.evaluate(() => { window.refuseTimers = true; });
            await page.click('#Button1');
            // The reset got as far as lighting its line; the count and the outputs stay.
            assert.deepEqual(await seen(), {
                problem: 'Akci se nepodařilo dokončit, Čítač ale pracuje dál. Chyba: ' +
                    'Not enough timers available',
                role: 'alert', below: true, window: true, canvas,
                state: said(1, '0 0 1 0', 2)});
            assert.deepEqual(await canvasPixel(page, resetBus), red);

            // The page goes on: the next click is the sixth, and with timers to be had again a
            // reset completes and its flash ends.
            await page.click('#BitBtn1');
            assert.equal((await seen()).state, said(0, '0 0 1 1', 3));
            await page.evaluate(() => { window.refuseTimers = false; });
            await page.click('#Button1');
            assert.equal((await seen()).state, said(0, '0 0 0 0', 0));
            await waitForPixel(page, resetBus, green);
        });
        assert.deepEqual(page.problems, []);
    } finally {
        await scarce.close();
    }
});

// clang-format off
// what an older browser lacks                    removed before the page's scripts run                                  and then gone
const older = [
    ['MediaQueryList.addEventListener (Safari 13)', () => {
        for (const name of ['addEventListener', 'removeEventListener'])
            Object.defineProperty(MediaQueryList.prototype, name, {value: undefined});
    },                                                                                                                      () => !matchMedia('all').addEventListener],
    ['document.fonts',                              () => { delete Document.prototype.fonts; },                            () => !('fonts' in document)],
    ['TextMetrics.fontBoundingBoxAscent',           () => { delete TextMetrics.prototype.fontBoundingBoxAscent; },        () => !('fontBoundingBoxAscent' in TextMetrics.prototype)],
];
// clang-format on

// A browser without one of these still shows the same counter, and the drawing still follows a
// change of the device pixel ratio alone, which only the media query tells. That is seen in
// Firefox: Chromium's protocol changes the ratio without telling the query (the zoom in
// pixel_test.mjs resizes the viewport too), and WebKit's driver cannot change it.
for (const [what, remove, gone] of older) {
    test(`without ${what} the page works as with it`, async () => {
        const steps = [['click', 3]];
        let usual;
        await withPage(server.url, {}, async (page) => { usual = await runAndRead(page, steps); });
        const lacking = await serveFolder(site, {before: remove});
        try {
            const page = await withPage(lacking.url, {}, async (page) => {
                assert.equal(await page.evaluate(gone), true, `${what} is still there`);
                assert.equal(await page.evaluate(() => document.documentElement.dataset.ready),
                             'true');
                const drawn = await runAndRead(page, steps);
                assert.ok(drawn.rgba.equals(usual.rgba), 'the drawing differs');
                if (engine !== 'firefox')
                    return;
                await page.setScale(2, 800, 700);
                await page.waitFor((width) =>
                    document.querySelector('#window canvas').width === width, 2 * usual.width);
            });
            assert.deepEqual(page.problems, []);
        } finally {
            await lacking.close();
        }
    });
}

test('without JavaScript the page says so in Czech', () =>
    withPage(server.url, {javaScript: false}, async (page) => {
        // The driver's own scripts still run.
        const text = await page.evaluate(() => document.body.innerText);
        assert.match(text, /Čítač potřebuje JavaScript/);
        // The window's first frame, which the page carries, is not shown behind the message.
        assert.equal(await page.evaluate(() =>
            getComputedStyle(document.getElementById('window')).display), 'none');
    }));
