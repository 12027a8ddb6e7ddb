// The page's drawing against the desktop's, pixel for pixel, texts included, for a table of
// states at one and at two device pixels per pixel: only the two buttons are left out. And on a
// display of two device pixels per pixel, every picture pixel is a sharp 2 x 2 block.
// Usage: node pixel_test.mjs ENGINE DESKTOP_REFERENCE_TOOL SITE_DIR
import {launchBrowser, serveFolder, test} from './browser.mjs';
import {desktopReferences, green, inside, leftAlone, resetBus, runAndRead, waitForPixel}
    from './drawing.mjs';

import assert from 'node:assert/strict';
import {after, before} from 'node:test';

const [engine, tool, site] = process.argv.slice(2);

// clang-format off
// name                        steps on the desktop  steps in the page (after `dark`: wait for the flash to end; `idle`: leave the page alone)
const states = [
    ['load',                      'load',            []],
    ['load, then left alone',     'load',            ['idle']],
    // Left alone first: the warm-up leaves the counter where it was, and its timer the window's.
    ['left alone, then 1 click',  'c1',              ['idle', ['click', 1]]],
    ['left alone, then 7 clicks, reset, 1 click', 'c7,r,t,c1', ['idle', ['click', 7], ['reset'], 'dark', ['click', 1]]],
    ['1 click',                   'c1',              [['click', 1]]],
    ['2 clicks',                  'c2',              [['click', 2]]],
    ['3 clicks',                  'c3',              [['click', 3]]],
    ['16 clicks',                 'c16',             [['click', 16]]],
    ['32 clicks',                 'c32',             [['click', 32]]],
    ['33 clicks',                 'c33',             [['click', 33]]],
    ['7 clicks, reset, 1 click',  'c7,r,t,c1',       [['click', 7], ['reset'], 'dark', ['click', 1]]],
    ['the flash lit',             'r',               [['reset']]],
];
// clang-format on

const scales = [1, 2];

let browser;
let server;
// The desktop's drawings: every state at the first scale, then at the next.
let references;
const referenceOf = (index, scale) => references[scales.indexOf(scale) * states.length + index];
before(async () => {
    browser = await launchBrowser(engine);
    server = await serveFolder(site);
    references = desktopReferences(tool, scales.flatMap((scale) =>
        states.map(([, desktop]) => `${desktop}@${scale}`)));
});
after(async () => {
    await browser?.close();
    await server?.close();
});


// Runs the page's steps; those after a wait for the flash to end run in one turn with the read.
async function pageAfter(page, steps) {
    if (steps[0] === 'idle') {
        await leftAlone(page);
        return pageAfter(page, steps.slice(1));
    }
    const dark = steps.indexOf('dark');
    if (dark < 0)
        return runAndRead(page, steps);
    await runAndRead(page, steps.slice(0, dark));
    await waitForPixel(page, resetBus, green);
    return runAndRead(page, steps.slice(dark + 1));
}

// Compares every pixel of `reference` outside `rects` (in its own pixels) with the drawing made
// at `scale` times its size: each of its scale x scale device pixels must have the reference's
// colour. Returns how many pixels were compared and the device pixels that differ.
function compareOutside(drawn, reference, rects, scale) {
    let compared = 0;
    const wrong = [];
    for (let y = 0; y < reference.height; ++y)
        for (let x = 0; x < reference.width; ++x) {
            if (inside(rects, x, y))
                continue;
            ++compared;
            const d = (y * reference.width + x) * 3;
            for (let dy = 0; dy < scale; ++dy)
                for (let dx = 0; dx < scale; ++dx) {
                    const p = ((scale * y + dy) * drawn.width + scale * x + dx) * 4;
                    if (drawn.rgba[p] !== reference.rgb[d] ||
                        drawn.rgba[p + 1] !== reference.rgb[d + 1] ||
                        drawn.rgba[p + 2] !== reference.rgb[d + 2])
                        wrong.push(`(${scale * x + dx}, ${scale * y + dy}) ` +
                                   `${drawn.rgba.subarray(p, p + 4).join()} for ` +
                                   reference.rgb.subarray(d, d + 3).join());
                }
        }
    return {compared, wrong};
}

// Compares every device pixel of the drawing outside the buttons with the desktop's drawing of
// the same state at the same scale.
function compareAll(drawn, reference) {
    const scale = reference.scale;
    const buttons = reference.buttons.map(({x, y, width, height}) =>
        ({x: x * scale, y: y * scale, width: width * scale, height: height * scale}));
    return compareOutside(drawn, reference, buttons, 1);
}

for (const scale of scales)
    for (const [index, [name, , steps]] of states.entries()) {
        test(`the page draws ${name} as the desktop does, at ${scale} device pixels per pixel`,
            async () => {
                const reference = referenceOf(index, scale);
                const page = await browser.open(server.url, {scale});
                try {
                    const drawn = await pageAfter(page, steps);
                    assert.deepEqual([drawn.width, drawn.height],
                                     [reference.width, reference.height]);
                    const {compared, wrong} = compareAll(drawn, reference);
                    // All but the two buttons is compared.
                    assert.ok(compared > 0.98 * reference.width * reference.height,
                              `${compared} compared`);
                    assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} pixels differ`);
                } finally {
                    await page.close();
                }
                assert.deepEqual(page.problems, []);
            });
    }

// Where the browser does not say that it keeps the canvas in memory (Safari before 18 knows no
// willReadFrequently), the canvas keeps its alpha; it draws the same.
test('a canvas the browser does not say it keeps in memory is not opaque and draws the same',
    async () => {
        const unsaid = await serveFolder(site, {before: `function () {
            const prototype = CanvasRenderingContext2D.prototype;
            window.testContextAttributes = prototype.getContextAttributes;
            delete prototype.getContextAttributes;
        }`});
        const index = states.findIndex(([name]) => name === '7 clicks, reset, 1 click');
        const page = await browser.open(unsaid.url);
        try {
            const drawn = await pageAfter(page, states[index][2]);
            const {wrong} = compareAll(drawn, referenceOf(index, 1));
            assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} pixels differ`);
            // WebKit tells no alpha at all.
            const alpha = await page.evaluate(() => window.testContextAttributes.call(
                document.querySelector('#window canvas').getContext('2d')).alpha);
            assert.notEqual(alpha, false);
        } finally {
            await page.close();
            await unsaid.close();
        }
        assert.deepEqual(page.problems, []);
    });

test('the states drawn differ, but for the reset one, which is again one click after start', () => {
    const drawings = references.slice(0, states.length).map((reference) => reference.rgb.toString('base64'));
    const afterReset = states.findIndex(([, desktop]) => desktop === 'c7,r,t,c1');
    const oneClick = states.findIndex(([, desktop]) => desktop === 'c1');
    assert.equal(drawings[afterReset], drawings[oneClick]);
    // The states with the same steps on the desktop are one drawing there.
    assert.equal(new Set(drawings).size, new Set(states.map(([, desktop]) => desktop)).size - 1);
});

test('a transparent text is drawn over the pictures beneath it, as on the desktop', async () => {
    const reference = referenceOf(0, 1);
    const page = await browser.open(server.url);
    try {
        const drawn = await runAndRead(page, []);
        // The "1" marks lie over the red J/K tie lines of the flip-flop pictures below them.
        const marks = reference.texts.filter((text) => text.transparent);
        assert.ok(marks.length >= 4);
        for (const mark of marks) {
            let redOnDesktop = 0;
            let redInPage = 0;
            for (let y = mark.y; y < mark.y + mark.height; ++y)
                for (let x = mark.x; x < mark.x + mark.width; ++x) {
                    const d = (y * reference.width + x) * 3;
                    const p = (y * reference.width + x) * 4;
                    redOnDesktop += reference.rgb[d] === 255 && reference.rgb[d + 1] === 0 ? 1 : 0;
                    redInPage += drawn.rgba[p] === 255 && drawn.rgba[p + 1] === 0 ? 1 : 0;
                }
            assert.ok(redOnDesktop > 10, `${mark.x}, ${mark.y}: ${redOnDesktop} red on the desktop`);
            assert.equal(redInPage, redOnDesktop, `${mark.x}, ${mark.y}: red in the page`);
        }
    } finally {
        await page.close();
    }
});

// Every picture pixel outside the texts and buttons is a sharp 2 x 2 block of the reference's
// colour, and the texts are drawn at the device's resolution: not every 2 x 2 block of the
// heading "POČÍTADLO:" (Label12) is one colour.
async function assertTwiceAsDense(page, drawn, reference) {
    assert.deepEqual([drawn.width, drawn.height], [2 * reference.width, 2 * reference.height]);
    const shown = await page.evaluate(() => {
        const canvas = document.querySelector('#window canvas');
        const box = canvas.getBoundingClientRect();
        return [box.width, box.height, getComputedStyle(canvas).imageRendering];
    });
    assert.deepEqual(shown, [reference.width, reference.height, 'pixelated']);
    const rects = [...reference.buttons, ...reference.texts];
    const block = (x, y) => [[0, 0], [1, 0], [0, 1], [1, 1]].map(([dx, dy]) => {
        const p = ((2 * y + dy) * drawn.width + 2 * x + dx) * 4;
        return [drawn.rgba[p], drawn.rgba[p + 1], drawn.rgba[p + 2]].join();
    });
    const {compared, wrong} = compareOutside(drawn, reference, rects, 2);
    assert.ok(compared > 0.9 * reference.width * reference.height);
    assert.equal(wrong.length, 0);
    const heading = reference.texts.find((text) => text.caption === 'POČÍTADLO:');
    let mixed = 0;
    for (let y = heading.y; y < heading.y + heading.height; ++y)
        for (let x = heading.x; x < heading.x + heading.width; ++x)
            mixed += new Set(block(x, y)).size > 1 ? 1 : 0;
    assert.ok(mixed > 20, `${mixed} blocks of the heading have more than one colour`);
}

const flashLit = () => referenceOf(states.findIndex(([, desktop]) => desktop === 'r'), 1);

test('with two device pixels per pixel every picture pixel is a sharp 2 x 2 block', async () => {
    const page = await browser.open(server.url, {scale: 2});
    try {
        await assertTwiceAsDense(page, await runAndRead(page, [['reset']]), flashLit());
    } finally {
        await page.close();
    }
});

// Chromium's and Firefox's drivers change the device pixel ratio and the viewport at once, as a
// zoom to 200 % does; WebKit's driver can do neither, so there the page is only opened at two
// device pixels per pixel (above).
test('when the device pixel ratio changes (a zoom) the drawing follows it',
    {skip: engine === 'webkit' && 'WebKitWebDriver cannot change the ratio of an open page'},
    async () => {
        const page = await browser.open(server.url);
        try {
            await page.setScale(2, 400, 350);
            await page.waitFor((width) =>
                document.querySelector('#window canvas').width === width, 2 * flashLit().width);
            await assertTwiceAsDense(page, await runAndRead(page, [['reset']]), flashLit());
        } finally {
            await page.close();
        }
    });
