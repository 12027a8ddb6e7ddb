// How the page starts: before its program runs it shows a picture of the window as it first
// opens, at the screen's density, with the buttons in their places, and the program takes over
// with the very same pixels, buttons included. The single file's packed wasm is inflated also by
// a browser without DecompressionStream.
// Usage: node start_test.mjs ENGINE SITE_DIR SINGLE_FILE
import {launchBrowser, serveFolder, test} from './browser.mjs';
import {decode} from './png.mjs';
import {runAndRead} from './drawing.mjs';

import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before} from 'node:test';

const [engine, site, single] = process.argv.slice(2);

// The program never gets its wasm compiled: the page stays as it was before the program.
function stallProgram() {
    WebAssembly.instantiate = WebAssembly.instantiateStreaming = () => new Promise(() => {});
}

function takeDecompressionStreamAway() {
    delete window.DecompressionStream;
}

let browser;
const servers = {};
before(async () => {
    browser = await launchBrowser(engine);
    for (const [name, folder] of [['site', site], ['single', path.dirname(single)]]) {
        servers[name] = await serveFolder(folder);
        servers[`stalled ${name}`] = await serveFolder(folder, {before: stallProgram});
    }
    servers.inflating = await serveFolder(path.dirname(single),
                                          {before: takeDecompressionStreamAway});
});
after(async () => {
    await browser?.close();
    for (const server of Object.values(servers))
        await server.close();
});

const pages = {site: '', single: path.basename(single)};
const url = (server, page) => servers[server].url + pages[page];

// What is seen of the window: the buttons' faces (inside their touch targets' transparent
// borders), their captions, and which has the focus mark.
function windowSeen() {
    return [...document.querySelectorAll('#window button')].map((button) => {
        const box = button.getBoundingClientRect();
        const style = getComputedStyle(button);
        const [top, right, bottom, left] = ['Top', 'Right', 'Bottom', 'Left'].map(
            (side) => parseFloat(style[`border${side}Width`]));
        return {id: button.id, caption: button.textContent, font: style.font,
            face: [box.x + left, box.y + top, box.width - left - right, box.height - top - bottom],
            marked: getComputedStyle(button, '::after').content !== 'none'};
    });
}

// The picture the page shows before the program: the one the browser chose for its density,
// its box, and its pixels at its own size.
async function firstFrame(page) {
    await page.waitFor(() => {
        const image = document.querySelector('#window img');
        return image && image.complete && image.naturalWidth > 0;
    });
    const shown = await page.evaluate(async () => {
        const shownImage = document.querySelector('#window img');
        const box = shownImage.getBoundingClientRect();
        // A picture chosen for its density has a natural size in CSS pixels; on its own it has
        // its own size.
        const image = new Image();
        image.src = shownImage.currentSrc;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
        let binary = '';
        for (let i = 0; i < data.length; i += 0x8000)
            binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        return {box: [box.x, box.y, box.width, box.height], width: canvas.width,
            height: canvas.height, rgba: btoa(binary), program: !!window.Module?.asm,
            ready: document.documentElement.dataset.ready ?? ''};
    });
    shown.rgba = Buffer.from(shown.rgba, 'base64');
    return shown;
}

// The screenshot's pixels, without the alpha a driver may add.
function seenPixels(png) {
    const {width, height, channels, pixels} = decode(png);
    const rgb = Buffer.alloc(width * height * 3);
    for (let i = 0; i < width * height; ++i)
        pixels.copy(rgb, i * 3, i * channels, i * channels + 3);
    return {width, height, rgb};
}

// Where two screenshots differ: the first few device pixels, with their colours.
function changes(before, after) {
    const found = [];
    for (let i = 0; i < before.rgb.length && found.length < 5; i += 3)
        if (!before.rgb.subarray(i, i + 3).equals(after.rgb.subarray(i, i + 3)))
            found.push(`(${(i / 3) % before.width}, ${Math.floor(i / 3 / before.width)}) ` +
                       `${before.rgb.subarray(i, i + 3).join()} then ` +
                       after.rgb.subarray(i, i + 3).join());
    return found;
}

// A viewport narrower than the window gets a scroll bar below it, which takes some of the height
// the window is centred in.
const narrow = {width: 560, height: 700};
for (const name of Object.keys(pages))
    for (const [scale, viewport] of [[1, {}], [2, {}], [1, narrow]]) {
        test(`${name}: before the program the window's first frame is shown at ${scale} device ` +
             `pixels per pixel${viewport === narrow ? ' in a viewport narrower than it' : ''}, ` +
             'and the program takes it over unchanged', async () => {
            const stalled = await browser.open(url(`stalled ${name}`, name),
                                               {scale, wait: false, ...viewport});
            let before;
            try {
                before = await firstFrame(stalled);
                before.window = await stalled.evaluate(windowSeen);
                before.screen = seenPixels(await stalled.screenshot());
                before.devicePixels = await stalled.evaluate(() =>
                    Math.round(innerWidth * devicePixelRatio));
            } finally {
                await stalled.close();
            }
            // The program did not run: what was seen is the page's own.
            assert.equal(before.program, false);
            assert.equal(before.ready, '');

            const started = await browser.open(url(name, name), {scale, ...viewport});
            try {
                const drawn = await runAndRead(started, []);
                assert.deepEqual([before.width, before.height], [drawn.width, drawn.height],
                                 'the picture is not at the screen\'s density');
                // Where the program's canvas stands, in the middle of the viewport.
                const canvasBox = await started.evaluate(() => {
                    const box = document.querySelector('#window canvas').getBoundingClientRect();
                    return [box.x, box.y, box.width, box.height];
                });
                assert.deepEqual(canvasBox.slice(2), [drawn.width / scale, drawn.height / scale]);
                assert.deepEqual(before.box, canvasBox);
                const differ = [];
                for (let i = 0; i < drawn.rgba.length; i += 4)
                    if (!drawn.rgba.subarray(i, i + 4).equals(before.rgba.subarray(i, i + 4)))
                        differ.push(`(${(i / 4) % drawn.width}, ` +
                                    `${Math.floor(i / 4 / drawn.width)}) ` +
                                    `${before.rgba.subarray(i, i + 4).join()} for ` +
                                    drawn.rgba.subarray(i, i + 4).join());
                assert.deepEqual(differ.slice(0, 5), [],
                                 `${differ.length} pixels of the first frame's picture differ`);
                assert.deepEqual(await started.evaluate(windowSeen), before.window);
                // What the browser shows, buttons and focus included, is the same. WebKitGTK's
                // driver takes its screenshot at one pixel per CSS pixel, which at 2 samples the
                // device pixels anew: it is compared only where it holds the device pixels.
                const after = seenPixels(await started.screenshot());
                assert.deepEqual([after.width, after.height],
                                 [before.screen.width, before.screen.height]);
                if (after.width === before.devicePixels)
                    assert.deepEqual(changes(before.screen, after), [], 'the screen changed');
                else
                    console.log(`# the screenshot is ${after.width} pixels wide, not the ` +
                                `screen's ${before.devicePixels}: not compared`);
                // The picture is hidden once the canvas shows the same pixels.
                assert.equal(await started.evaluate(() =>
                    getComputedStyle(document.querySelector('#window img')).visibility), 'hidden');
            } finally {
                await started.close();
            }
            assert.deepEqual(started.problems, []);
        });
    }

test('without DecompressionStream the single file inflates its wasm itself', async () => {
    const steps = [['click', 3]];
    const usual = await browser.open(url('single', 'single'));
    let expected;
    try {
        expected = await runAndRead(usual, steps);
    } finally {
        await usual.close();
    }
    const page = await browser.open(servers.inflating.url + pages.single);
    try {
        assert.equal(await page.evaluate(() => typeof DecompressionStream), 'undefined');
        assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), 'true');
        const drawn = await runAndRead(page, steps);
        assert.ok(drawn.rgba.equals(expected.rgba), 'the drawing differs');
    } finally {
        await page.close();
    }
    assert.deepEqual(page.problems, []);
});
