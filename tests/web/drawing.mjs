// What the page's tests read from the page and from the desktop's drawing of the same state.
import {retried} from './browser.mjs';

import {execFileSync} from 'node:child_process';

// The desktop's drawings of the states, from the Qt host's own painter (desktop_reference).
export function desktopReferences(tool, states) {
    const output = execFileSync(tool, states, {
        env: {...process.env, QT_QPA_PLATFORM: 'offscreen'},
        maxBuffer: 256 * 1024 * 1024,
    });
    return output.toString().trim().split('\n').map((line) => {
        const reference = JSON.parse(line);
        reference.rgb = Buffer.from(reference.rgb, 'base64');
        return reference;
    });
}

// Runs `steps` in the page in one turn of its event loop and returns the canvas' pixels as they
// are then: no tick of the flash's timer can come in between. A step is ['click', n] on the
// input button or ['reset'].
export async function runAndRead(page, steps) {
    const run = (steps) => {
        for (const [what, count] of steps) {
            const button = document.getElementById(what === 'click' ? 'BitBtn1' : 'Button1');
            for (let i = 0; i < (count ?? 1); ++i)
                button.click();
        }
        const canvas = document.querySelector('#window canvas');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let binary = '';
        for (let i = 0; i < data.length; i += 0x8000)
            binary += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
        return {width: canvas.width, height: canvas.height, rgba: btoa(binary)};
    };
    let read = await page.evaluate(run, steps);
    read.rgba = Buffer.from(read.rgba, 'base64');
    // Every pixel the program draws is opaque. A canvas read back wholly transparent is a read
    // that failed, which WebKitGTK now and then gives on a busy machine: it is said, and the
    // canvas is read once more as it stands.
    if (read.rgba.every((value, i) => i % 4 !== 3 || value === 0)) {
        retried('the canvas read back wholly transparent; reading it once more');
        read = await page.evaluate(run, []);
        read.rgba = Buffer.from(read.rgba, 'base64');
    }
    return read;
}

// Until the page has had a frame, a while and an idle spell since it came up: what it does of
// itself when nobody touches it has been done (it waits for its own frame and idle spell first).
export async function leftAlone(page) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
        setTimeout(() => (window.requestIdleCallback ?? ((run) => run()))(resolve), 500))));
}

// A pixel of the reset bus (the top lines of Image274 and Image287 at (112, 240)): green while
// the reset line is dark, red while it is lit.
export const resetBus = {x: 300, y: 241};
export const red = [255, 0, 0];
export const green = [0, 128, 0];

export async function canvasPixel(page, {x, y}) {
    return page.evaluate(({x, y}) => {
        const canvas = document.querySelector('#window canvas');
        const scale = canvas.width / parseInt(canvas.style.width);
        return Array.from(canvas.getContext('2d').getImageData(x * scale, y * scale, 1, 1).data
            .subarray(0, 3));
    }, {x, y});
}

export async function waitForPixel(page, point, wanted, timeout = 5000) {
    const start = Date.now();
    for (;;) {
        const pixel = await canvasPixel(page, point);
        if (pixel.every((value, i) => value === wanted[i]))
            return;
        if (Date.now() - start > timeout)
            throw new Error(`pixel (${point.x}, ${point.y}) is ${pixel}, not ${wanted}`);
        await new Promise((resolve) => setTimeout(resolve, 10));
    }
}

// Whether (x, y) lies in one of the rectangles.
export function inside(rects, x, y) {
    return rects.some((r) => x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
}
