// The captions read back from the page's canvas: after each number of clicks the output digits
// and the pulse count are the glyphs of the captions the counter must show, each compared with
// the face's own rasterised glyphs of that caption at that place (caption_glyphs), and the input
// button, one of the page's own buttons, shows the input level. At one and at two device pixels
// per pixel.
// Usage: node caption_test.mjs ENGINE CAPTION_GLYPHS_TOOL SITE_DIR
import {launchBrowser, serveFolder, test} from './browser.mjs';
import {runAndRead} from './drawing.mjs';

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {after, before} from 'node:test';

const [engine, tool, site] = process.argv.slice(2);

// Facts of the layout: the outputs d, c, b, a are Label6, Label10, Label9 and Label8; Label11 is
// the pulse count.
const outputLabels = [6, 10, 9, 8];
const countLabel = 11;

// clang-format off
// Each click toggles the input; each fall of it is one pulse, which the counter counts.
// name                 steps in the page              input  d c b a  pulses
const states = [
    ['at start',          [],                             '0',   '0000',  '0'],
    ['1 click',           [['click', 1]],                 '1',   '0000',  '0'],
    ['2 clicks',          [['click', 2]],                 '0',   '0001',  '1'],
    ['3 clicks',          [['click', 3]],                 '1',   '0001',  '1'],
    ['11 clicks',         [['click', 11]],                '1',   '0101',  '5'],
    ['11 clicks, reset',  [['click', 11], ['reset']],     '0',   '0000',  '0'],
];
// clang-format on

// The captions each state must show, label by label.
const readings = ([, , , dcba, count]) =>
    [...outputLabels.map((label, i) => [label, dcba[i]]), [countLabel, count]];

let browser;
let server;
const glyphs = new Map();
before(async () => {
    browser = await launchBrowser(engine);
    server = await serveFolder(site);
    const wanted = new Set();
    for (const scale of [1, 2])
        for (const state of states)
            for (const [label, caption] of readings(state))
                wanted.add(`${label}:${caption}@${scale}`);
    const lines = execFileSync(tool, [...wanted]).toString().trim().split('\n');
    for (const line of lines) {
        const box = JSON.parse(line);
        glyphs.set(`${box.label}:${box.caption}@${box.scale}`, box);
    }
});
after(async () => {
    await browser?.close();
    await server?.close();
});

// The device pixels of the canvas that differ from the glyphs' box by more than a step.
function differing(drawn, box) {
    const rgb = Buffer.from(box.rgb, 'hex');
    const scale = box.scale;
    let count = 0;
    for (let y = 0; y < box.height * scale; ++y)
        for (let x = 0; x < box.width * scale; ++x) {
            const p = ((box.y * scale + y) * drawn.width + box.x * scale + x) * 4;
            const e = (y * box.width * scale + x) * 3;
            for (let c = 0; c < 3; ++c)
                if (Math.abs(drawn.rgba[p + c] - rgb[e + c]) > 1) {
                    ++count;
                    break;
                }
        }
    return count;
}

for (const scale of [1, 2])
    for (const state of states) {
        const [name, steps, input] = state;
        test(`${name}: the page shows the counter's captions, at ${scale} device pixels per pixel`,
            async () => {
                const page = await browser.open(server.url, {scale});
                try {
                    const drawn = await runAndRead(page, steps);
                    assert.equal(await page.evaluate(
                        () => document.getElementById('BitBtn1').textContent), input);
                    for (const [label, caption] of readings(state)) {
                        const box = glyphs.get(`${label}:${caption}@${scale}`);
                        assert.equal(differing(drawn, box), 0, `Label${label} is not "${caption}"`);
                    }
                } finally {
                    await page.close();
                }
                assert.deepEqual(page.problems, []);
            });
    }
