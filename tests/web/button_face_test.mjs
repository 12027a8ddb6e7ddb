// The buttons' captions on a system with no fonts installed (the test runs with an empty font
// configuration): both are drawn in the face the program embeds, not left blank or in boxes.
// Usage: node button_face_test.mjs ENGINE SITE_DIR
import {launchBrowser, serveFolder, test} from './browser.mjs';
import {decode} from './png.mjs';

import assert from 'node:assert/strict';
import {after, before} from 'node:test';

const [engine, site] = process.argv.slice(2);
const family = 'DejaVu Sans Citac';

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

// The box around the dark pixels of `png` inside `rect` (CSS px at scale 1), and their number.
function inkOf({width, channels, pixels}, rect) {
    let count = 0;
    let [left, top, right, bottom] = [Infinity, Infinity, -Infinity, -Infinity];
    for (let y = rect.y; y < rect.y + rect.height; ++y)
        for (let x = rect.x; x < rect.x + rect.width; ++x) {
            const at = (y * width + x) * channels;
            if (pixels[at] + pixels[at + 1] + pixels[at + 2] >= 3 * 110)
                continue;
            ++count;
            [left, top] = [Math.min(left, x), Math.min(top, y)];
            [right, bottom] = [Math.max(right, x + 1), Math.max(bottom, y + 1)];
        }
    return {count, width: right - left, height: bottom - top};
}

test('both buttons\' captions are drawn in the embedded face', async () => {
    const page = await browser.open(server.url);
    try {
        // The focus's dotted frame is no part of a caption.
        await page.evaluate(() => document.fonts.ready.then(() => {
            document.activeElement?.blur();
            return true;
        }));
        const buttons = await page.evaluate((family) => [...document.querySelectorAll('button')]
            .map((button) => {
                const style = getComputedStyle(button);
                const box = button.getBoundingClientRect();
                // The same caption in the embedded face alone, drawn on a canvas of its own: the
                // size its ink must have on the button.
                const canvas = document.createElement('canvas');
                canvas.width = 200;
                canvas.height = 60;
                const context = canvas.getContext('2d');
                context.font = `${style.fontWeight} ${style.fontSize} "${family}"`;
                context.fillText(button.textContent, 10, 40);
                const {data} = context.getImageData(0, 0, canvas.width, canvas.height);
                let [left, top, right, bottom] = [Infinity, Infinity, -Infinity, -Infinity];
                for (let y = 0; y < canvas.height; ++y)
                    for (let x = 0; x < canvas.width; ++x)
                        if (data[(y * canvas.width + x) * 4 + 3] > 145) {
                            [left, top] = [Math.min(left, x), Math.min(top, y)];
                            [right, bottom] = [Math.max(right, x + 1), Math.max(bottom, y + 1)];
                        }
                return {id: button.id, caption: button.textContent, family: style.fontFamily,
                    loaded: document.fonts.check(`${style.fontWeight} ${style.fontSize} "${family}"`,
                                                 button.textContent),
                    box: {x: Math.round(box.x), y: Math.round(box.y), width: Math.round(box.width),
                        height: Math.round(box.height)},
                    alone: {width: right - left, height: bottom - top}};
            }), family);
        assert.deepEqual(buttons.map((b) => b.id), ['BitBtn1', 'Button1']);
        const shot = decode(await page.screenshot());
        for (const button of buttons) {
            assert.ok(button.family.startsWith(`"${family}"`), `${button.id}: ${button.family}`);
            assert.ok(button.loaded, `${button.id}: the face is not loaded`);
            // Inside the button's 3D edge, the caption's ink is as large as the face draws it.
            const {x, y, width, height} = button.box;
            const ink = inkOf(shot, {x: x + 3, y: y + 3, width: width - 6, height: height - 6});
            assert.ok(ink.count > 0, `${button.id}: no ink, the caption is blank`);
            assert.ok(Math.abs(ink.width - button.alone.width) <= 1 &&
                      Math.abs(ink.height - button.alone.height) <= 1,
                      `${button.id} "${button.caption}": ink ${ink.width} x ${ink.height}, ` +
                      `the face's ${button.alone.width} x ${button.alone.height}`);
        }
        if (engine === 'chromium') {
            // What Chromium itself says it drew each caption with.
            const session = await page.page.createCDPSession();
            const {root} = await session.send('DOM.getDocument');
            await session.send('CSS.enable');
            for (const button of buttons) {
                const {nodeId} = await session.send('DOM.querySelector',
                    {nodeId: root.nodeId, selector: `#${button.id}`});
                const {fonts} = await session.send('CSS.getPlatformFontsForNode', {nodeId});
                assert.deepEqual(fonts.map((f) => [f.familyName, f.isCustomFont, f.glyphCount]),
                                 [[family, true, [...button.caption].length]], button.id);
            }
        }
        assert.deepEqual(page.problems, []);
    } finally {
        await page.close();
    }
});
