// The page used as the window is: the mouse, Space, Enter and Tab on its two buttons, the reset
// flash by the browser's timer, and the state text a screen reader hears. The same for the folder
// site over http and for the single file opened straight from disk.
// Usage: node input_test.mjs ENGINE SITE_DIR SINGLE_FILE
import {launchBrowser, serveFolder, test} from './browser.mjs';
import {canvasPixel, green, red, resetBus, waitForPixel} from './drawing.mjs';

import assert from 'node:assert/strict';
import {after, before} from 'node:test';
import {pathToFileURL} from 'node:url';

const [engine, site, singleFile] = process.argv.slice(2);

let browser;
let server;
before(async () => {
    browser = await launchBrowser(engine);
    server = await serveFolder(site);
});
after(async () => {
    await browser?.close();
    await server?.close();
});

// clang-format off
// how the page is opened           its address
const pages = [
    ['the folder site over http',    () => server.url],
    ['the single file from disk',    () => pathToFileURL(singleFile).href],
];
// clang-format on

const said = (input, d, c, b, a, count) =>
    `Vstup in: ${input}. Výstupy d c b a: ${d} ${c} ${b} ${a}. Počet impulzů: ${count}.`;

async function shown(page) {
    return page.evaluate(() => ({
        focus: document.activeElement.id,
        input: document.getElementById('BitBtn1').textContent,
        // Every other reading ends in a no-break space, which is not spoken.
        state: document.getElementById('state').textContent.trimEnd(),
    }));
}

// The reset bus as it is when the live text changes: still within the handler's turn of the
// event loop, so no tick of the flash's timer can have come in between, however slow the driver.
async function watchBus(page) {
    await page.evaluate(({x, y}) => {
        const context = document.querySelector('#window canvas').getContext('2d');
        window.busAtChange = [];
        new MutationObserver(() => window.busAtChange.push(
            Array.from(context.getImageData(x, y, 1, 1).data.subarray(0, 3))))
            .observe(document.getElementById('state'), {childList: true, characterData: true,
                subtree: true});
    }, resetBus);
}
const busAtLastChange = (page) => page.evaluate(() => window.busAtChange.at(-1));

async function withPage(address, body, options) {
    const page = await browser.open(address(), options);
    try {
        await body(page);
    } finally {
        await page.close();
    }
    assert.deepEqual(page.problems, []);
}

for (const [name, address] of pages) {
    test(`${name}: the mouse, Space and Enter press the input button, Tab and Space the reset`,
        () => withPage(address, async (page) => {
            assert.deepEqual(await shown(page),
                {focus: 'BitBtn1', input: '0', state: said(0, 0, 0, 0, 0, 0)});

            await page.click('#BitBtn1');
            assert.deepEqual(await shown(page),
                {focus: 'BitBtn1', input: '1', state: said(1, 0, 0, 0, 0, 0)});
            await page.press('Space');
            assert.deepEqual(await shown(page),
                {focus: 'BitBtn1', input: '0', state: said(0, 0, 0, 0, 1, 1)});
            await page.press('Enter');
            await page.press('Enter');
            await page.press('Space');
            assert.deepEqual(await shown(page),
                {focus: 'BitBtn1', input: '1', state: said(1, 0, 0, 1, 0, 2)});
            assert.deepEqual(await canvasPixel(page, resetBus), green);

            await watchBus(page);
            await page.press('Tab');
            assert.equal((await shown(page)).focus, 'Button1');
            await page.press('Space');
            // Lit at once by the reset, dark again when the browser's timer ticks.
            assert.deepEqual(await busAtLastChange(page), red);
            assert.deepEqual(await shown(page),
                {focus: 'Button1', input: '0', state: said(0, 0, 0, 0, 0, 0)});
            await waitForPixel(page, resetBus, green);

            // A mouse press on the reset button works as well, and lights the line again.
            await page.press('Shift+Tab');
            await page.press('Space');
            assert.equal((await shown(page)).state, said(1, 0, 0, 0, 0, 0));
            await page.click('#Button1');
            assert.deepEqual(await shown(page),
                {focus: 'Button1', input: '0', state: said(0, 0, 0, 0, 0, 0)});
            assert.deepEqual(await busAtLastChange(page), red);
            await waitForPixel(page, resetBus, green);
        }));

    test(`${name}: only the two buttons take the focus, input first`, () =>
        withPage(address, async (page) => {
            // A press on the drawing leaves the focus on the button.
            await page.clickAt(300, 400);
            assert.equal((await shown(page)).focus, 'BitBtn1');
            const visited = [];
            for (let i = 0; i < 4; ++i) {
                await page.press('Tab');
                visited.push((await shown(page)).focus);
            }
            // After the reset button the focus leaves the page for the browser, then comes back.
            assert.deepEqual(visited.slice(0, 1), ['Button1']);
            assert.ok(visited.slice(1).every((id) => ['', 'BitBtn1', 'Button1'].includes(id)),
                      visited.join());
            const focusable = await page.evaluate(() =>
                [...document.querySelectorAll('body *')].filter((e) => e.tabIndex >= 0)
                    .map((e) => e.id));
            assert.deepEqual(focusable, ['BitBtn1', 'Button1']);
        }));

    test(`${name}: a second reset while the line is lit does not lengthen the flash`, () =>
        withPage(address, async (page) => {
            // Timed inside the page, so that the driver's delays do not count. A run in which the
            // machine kept the page from its second reset until the flash was over tells nothing,
            // and is made again.
            let times;
            for (let run = 0; run < 5 && !times?.litBeforeSecond; ++run)
                times = await page.evaluate(async ([x, y]) => {
                    const canvas = document.querySelector('#window canvas');
                    const context = canvas.getContext('2d');
                    const lit = () => context.getImageData(x, y, 1, 1).data[0] === 255;
                    const reset = document.getElementById('Button1');
                    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
                    while (lit())
                        await sleep(5);
                    const first = performance.now();
                    reset.click();
                    const litAfterFirst = lit();
                    await sleep(250);
                    const litBeforeSecond = lit();
                    reset.click();
                    const second = performance.now();
                    while (lit() && performance.now() - first < 5000)
                        await sleep(5);
                    return {litAfterFirst, litBeforeSecond, second: second - first,
                        dark: performance.now() - first};
                }, [resetBus.x, resetBus.y]);
            assert.ok(times.litAfterFirst && times.litBeforeSecond, JSON.stringify(times));
            // Dark about 500 ms after the first reset: a timer started again by the second could
            // not end before 500 ms after it.
            assert.ok(times.dark >= 400 && times.dark < times.second + 500, JSON.stringify(times));
        }));
}

// As on the desktop (the README's key table): with two buttons, every arrow leads to the other.
// The viewport is lower than the drawing, so an arrow key the page let through would scroll it.
test('the arrow keys move the focus to the other button, press nothing and scroll nothing', () =>
    withPage(() => server.url, async (page) => {
        const start = said(0, 0, 0, 0, 0, 0);
        for (const key of ['ArrowRight', 'ArrowLeft', 'ArrowDown', 'ArrowUp']) {
            for (const to of ['Button1', 'BitBtn1']) {
                await page.press(key);
                assert.deepEqual(await shown(page), {focus: to, input: '0', state: start}, key);
            }
        }
        assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
        // Space still presses the button the arrows left the focus on.
        await page.press('ArrowDown');
        await page.press('Space');
        assert.deepEqual(await shown(page), {focus: 'Button1', input: '0', state: start});
        await page.press('ArrowUp');
        await page.press('Space');
        assert.deepEqual(await shown(page), {focus: 'BitBtn1', input: '1',
            state: said(1, 0, 0, 0, 0, 0)});
    }, {width: 800, height: 400}));

test('a click in the margin beside or below the drawing keeps the focus on its button', () =>
    withPage(() => server.url, async (page) => {
        const {x, y, width, height} = await page.box('#window canvas');
        const right = x + width + 20;
        const below = y + height + 20;
        const margins = [[right, y + 100], [x + 100, below], [right, below], [x / 2, y / 2]];
        for (const [x, y] of margins) {
            await page.clickAt(x, y);
            assert.equal((await shown(page)).focus, 'BitBtn1', `after a click at ${x}, ${y}`);
        }
        await page.press('Space');
        assert.deepEqual(await shown(page), {focus: 'BitBtn1', input: '1',
            state: said(1, 0, 0, 0, 0, 0)});
        await page.press('Tab');
        for (const [x, y] of margins)
            await page.clickAt(x, y);
        assert.equal((await shown(page)).focus, 'Button1');
        await page.press('Space');
        assert.deepEqual(await shown(page), {focus: 'Button1', input: '0',
            state: said(0, 0, 0, 0, 0, 0)});
    }));

// A screen reader speaks a live region when its content changes; a press that leaves the state
// as it was must change it too, or the press goes unheard.
test('every reset is announced, also one when all is already zero', () =>
    withPage(() => server.url, async (page) => {
        await page.evaluate(() => {
            window.liveChanges = 0;
            new MutationObserver((records) => { window.liveChanges += records.length; })
                .observe(document.getElementById('state'), {childList: true, characterData: true,
                    subtree: true});
        });
        const changesAfter = async (press) => {
            const before = await page.evaluate(() => window.liveChanges);
            await press();
            // Mutation records come in a microtask after the press.
            return page.evaluate(async (before) => {
                await Promise.resolve();
                return window.liveChanges - before;
            }, before);
        };
        await page.press('Tab');
        const presses = [['Space', () => page.press('Space')], ['Enter', () => page.press('Enter')],
            ['a click', () => page.click('#Button1')]];
        for (const [how, press] of presses) {
            assert.ok(await changesAfter(press) > 0, `a reset at zero by ${how} changed nothing`);
            assert.deepEqual(await shown(page), {focus: 'Button1', input: '0',
                state: said(0, 0, 0, 0, 0, 0)});
        }
    }));

// Every timer the page's own scripts ask the browser for, with the delay they give, recorded
// before any of them runs. A driver's timers (WebKitGTK's for a script's time limit) are asked
// for by code of no address of the page's, and are left out.
function recordTimers() {
    window.timersAsked = [];
    const recorder = document.currentScript.src;
    const byThePage = () => new Error().stack.split('\n')
        .some((frame) => frame.includes(location.origin) && !frame.includes(recorder));
    for (const name of ['setInterval', 'setTimeout']) {
        const ask = window[name];
        window[name] = function (handler, delay, ...rest) {
            if (byThePage())
                window.timersAsked.push([name, delay]);
            return ask.call(this, handler, delay, ...rest);
        };
    }
}

// The flash's length is the delay the page gives the browser's timer; the browser keeps it.
test('a reset asks the browser for one timer of 500 ms, and only a reset does', async () => {
    const recording = await serveFolder(site, {before: recordTimers});
    try {
        await withPage(() => recording.url, async (page) => {
            const asked = () => page.evaluate(() => window.timersAsked.splice(0));
            await asked();
            await page.click('#BitBtn1');
            await page.press('Space');
            assert.deepEqual(await asked(), []);
            await page.click('#Button1');
            assert.deepEqual(await asked(), [['setInterval', 500]]);
            await waitForPixel(page, resetBus, green);
            assert.deepEqual(await asked(), []);
        });
    } finally {
        await recording.close();
    }
});
