// The window on small and odd screens, as the browser shows it on the screen (its screenshot):
// at fractional device pixel ratios every picture pixel is a whole number of device pixels, so
// every line keeps its width; a touch screen narrower than the window (a phone) shows all of it
// across, with buttons large enough to touch, and pinch-zoom still works; full screen or as an
// installed app the window fills the screen at a whole scale. Phones are emulated in Chromium
// only: no other engine's driver gives a page a touch screen.
// Usage: node screen_test.mjs ENGINE SITE_DIR
import {chromiumArgs, launchBrowser, serveFolder} from './browser.mjs';
import {runAndRead} from './drawing.mjs';
import {decode} from './png.mjs';

import puppeteer from 'puppeteer-core';

import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

const [engine, site] = process.argv.slice(2);

// The window's layout: its drawing's size and its buttons' rectangles, in layout pixels.
const drawing = {width: 609, height: 545};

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

// Opens the page in a viewport of `width` x `height` CSS pixels at `ratio` device pixels per
// CSS pixel, a touch screen if `touch`. The program makes its drawing with no more pixels than
// the screen has, so Chromium is given a screen as well: `screen`, else the viewport's size.
async function openOn({width, height, ratio, touch = false, screen = {width, height}},
                      opened = browser.open('about:blank', {wait: false})) {
    const page = await opened;
    await page.page.setViewport({width, height, deviceScaleFactor: ratio, isMobile: touch,
        hasTouch: touch});
    if (engine === 'chromium') {
        const protocol = await page.page.createCDPSession();
        await protocol.send('Emulation.setDeviceMetricsOverride',
            {width, height, deviceScaleFactor: ratio, mobile: touch, screenWidth: screen.width,
                screenHeight: screen.height});
    }
    await page.page.goto(server.url);
    await page.waitFor(() => document.documentElement.dataset.ready === 'true');
    return page;
}

function shownFacts(page) {
    return page.evaluate(() => {
        const box = (element) => {
            const {x, y, width, height} = element.getBoundingClientRect();
            return {x, y, width, height};
        };
        const canvas = document.querySelector('#window canvas');
        return {
            viewport: document.documentElement.clientWidth,
            screen: [screen.width, screen.height],
            ratio: window.devicePixelRatio,
            backing: canvas.width,
            canvas: box(canvas),
            rendering: getComputedStyle(canvas).imageRendering,
            buttons: [...document.querySelectorAll('#window button')].map((button) => ({
                id: button.id, ...box(button),
                // Which element a touch at each corner of its box reaches.
                corners: [[0, 0], [1, 0], [0, 1], [1, 1]].map(([right, down]) => {
                    const {x, y, width, height} = button.getBoundingClientRect();
                    return document.elementFromPoint(x + 0.5 + right * (width - 1),
                                                     y + 0.5 + down * (height - 1))?.id;
                }),
            })),
            scrolls: document.documentElement.scrollHeight > window.innerHeight,
        };
    });
}

// The device pixels of the screen where the drawing is against the canvas' own pixels: equal,
// outside the buttons, only when each canvas pixel is one device pixel and the canvas starts at
// a whole device pixel.
async function assertShownAsDrawn(page, facts) {
    const canvas = await runAndRead(page, []);
    const shot = decode(await page.page.screenshot({captureBeyondViewport: false}));
    const left = facts.canvas.x * facts.ratio;
    const top = facts.canvas.y * facts.ratio;
    assert.ok(Math.abs(left - Math.round(left)) < 0.01 && Math.abs(top - Math.round(top)) < 0.01,
              `the canvas at ${left}, ${top} device pixels`);
    const [dx, dy] = [Math.round(left), Math.round(top)];
    const buttons = facts.buttons.map((button) => ({
        left: Math.floor(button.x * facts.ratio) - 1 - dx,
        top: Math.floor(button.y * facts.ratio) - 1 - dy,
        right: Math.ceil((button.x + button.width) * facts.ratio) + 1 - dx,
        bottom: Math.ceil((button.y + button.height) * facts.ratio) + 1 - dy}));
    const height = Math.min(canvas.height, shot.height - dy);
    let compared = 0;
    const wrong = [];
    for (let y = 0; y < height; ++y)
        for (let x = 0; x < canvas.width; ++x) {
            if (buttons.some((b) => x >= b.left && x < b.right && y >= b.top && y < b.bottom))
                continue;
            ++compared;
            const c = (y * canvas.width + x) * 4;
            const s = ((y + dy) * shot.width + x + dx) * shot.channels;
            if ([0, 1, 2].some((i) => canvas.rgba[c + i] !== shot.pixels[s + i]))
                wrong.push(`(${x}, ${y})`);
        }
    assert.ok(compared > 0.9 * canvas.width * height, `${compared} device pixels compared`);
    assert.deepEqual(wrong.slice(0, 10), [], `${wrong.length} device pixels differ`);
}

// clang-format off
// a laptop's ratio   whole device pixels per picture pixel
const fractions = [
    [1.25,            1],
    [1.5,             2],
];
// clang-format on

for (const [ratio, whole] of fractions) {
    test(`at a device pixel ratio of ${ratio} every picture pixel is ${whole} x ${whole} ` +
         'device pixels, so every line keeps one width', async () => {
        // A laptop's screen of 1920 x 1200 device pixels.
        const laptop = {width: 1920 / ratio, height: 1200 / ratio};
        const page = await openOn({width: 1000, height: 700, ratio, screen: laptop});
        try {
            const facts = await shownFacts(page);
            assert.equal(facts.ratio, ratio);
            // Firefox's headless screen is its own: large enough for the drawing at 2.
            assert.ok(facts.screen[0] * facts.screen[1] * ratio ** 2 >=
                      4 * drawing.width * drawing.height, `screen ${facts.screen}`);
            assert.equal(facts.backing, whole * drawing.width);
            assert.equal(facts.rendering, 'pixelated');
            // The window is as large on the screen as its device pixels make it.
            assert.ok(Math.abs(facts.canvas.width * ratio - whole * drawing.width) < 0.01,
                      `${facts.canvas.width} CSS px wide`);
            await assertShownAsDrawn(page, facts);
        } finally {
            await page.close();
        }
    });
}

const noTouch = engine !== 'chromium' && 'only Chromium emulates a touch screen';

// clang-format off
// the screen                                        device pixels per picture pixel across it, and what is shown
const phones = [
    // 1170 device pixels hold 1.92 times the drawing: its nearest whole number, 2, does not fit,
    // and 1 would leave half the width empty; the width's own scale, smoothed.
    [{width: 390, height: 844, ratio: 3, touch: true},   {fit: 'smooth'}],
    // 1242 hold 2.04 times the drawing: 2, sharp.
    [{width: 414, height: 896, ratio: 3, touch: true},   {fit: 'sharp', whole: 2}],
    // 720 hold 1.18 times the drawing: 1, sharp.
    [{width: 360, height: 740, ratio: 2, touch: true},   {fit: 'sharp', whole: 1}],
    // Held sideways the window fits across; 3 would give the drawing more pixels than the
    // screen's 2532 x 1170, so it is made at 2, which shows all of it, the lower lanes too.
    [{width: 844, height: 390, ratio: 3, touch: true},   {fit: 'sharp', whole: 2}],
    // With its address bar 334 of the 390 are seen: at 2 the window would be 363 high, so it
    // takes the height's own scale, 1.84 device pixels per pixel, smoothed.
    [{width: 844, height: 334, ratio: 3, touch: true, screen: {width: 844, height: 390}},
                                                         {fit: 'smooth'}],
];
// clang-format on

for (const [screen, expected] of phones) {
    test(`a ${screen.width} x ${screen.height} touch screen at ${screen.ratio} shows the whole ` +
         `window across (${expected.fit}), its buttons large enough to touch`, {skip: noTouch},
    async () => {
        const page = await openOn(screen);
        try {
            const facts = await shownFacts(page);
            assert.equal(facts.viewport, screen.width);
            // All of the window is where the user sees it.
            const right = Math.max(facts.canvas.x + facts.canvas.width,
                                   ...facts.buttons.map((b) => b.x + b.width));
            const bottom = facts.canvas.y + facts.canvas.height;
            assert.ok(facts.canvas.x >= 0 && right <= screen.width + 0.01, `right edge ${right}`);
            assert.ok(facts.canvas.y >= 0 && bottom <= screen.height + 0.01, `bottom ${bottom}`);
            if (expected.fit === 'smooth') {
                // It fills the room across or down.
                assert.ok(Math.min(Math.abs(facts.canvas.width - screen.width),
                                   Math.abs(facts.canvas.height - screen.height)) < 0.01,
                          `${facts.canvas.width} x ${facts.canvas.height}`);
                assert.equal(facts.rendering, 'auto');
            } else {
                assert.equal(facts.backing, expected.whole * drawing.width);
                assert.ok(Math.abs(facts.canvas.width * screen.ratio -
                                   expected.whole * drawing.width) < 0.01);
                await assertShownAsDrawn(page, facts);
            }
            assert.equal(facts.scrolls, false);
            // Each button takes a touch over at least 24 x 24 CSS pixels, all of it its own.
            for (const button of facts.buttons) {
                assert.ok(button.width >= 24 && button.height >= 24,
                          `${button.id}: ${button.width} x ${button.height}`);
                assert.deepEqual(button.corners, Array(4).fill(button.id));
            }
            // A tap at the corner of the input button's target, off its face when the face is
            // smaller, presses it.
            const input = facts.buttons.find((b) => b.id === 'BitBtn1');
            await page.page.touchscreen.tap(input.x + 1, input.y + 1);
            await page.waitFor(() => document.getElementById('state').textContent
                .startsWith('Vstup in: 1.'));
        } finally {
            await page.close();
        }
    });
}

test('pinch-zoom stays possible on a phone', {skip: noTouch}, async () => {
    const page = await openOn(phones[0][0]);
    try {
        const viewport = await page.evaluate(() =>
            document.querySelector('meta[name="viewport"]').content);
        assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
        const before = await shownFacts(page);
        const protocol = await page.page.createCDPSession();
        // Headless Chromium carries out no pinch of touch points: the browser's own pinch
        // gesture, within the same limits of the page's scale.
        await protocol.send('Input.synthesizePinchGesture', {x: 200, y: 300, scaleFactor: 2,
            gestureSourceType: 'default'});
        await page.waitFor(() => window.visualViewport.scale > 1.9);
        // The zoom enlarges the window: the part seen is smaller, but the window is not fitted
        // into it anew.
        const zoomed = await shownFacts(page);
        assert.deepEqual([zoomed.backing, zoomed.canvas.width, zoomed.canvas.height],
                         [before.backing, before.canvas.width, before.canvas.height]);
    } finally {
        await page.close();
    }
});

// Full screen (a projector's) the window fills the screen at the largest whole number of device
// pixels per picture pixel that fits, in its middle, and is itself again after. Chromium keeps
// the viewport it emulates when full screen; Firefox takes its headless screen, 1366 x 768.
// clang-format off
//                     the page's viewport and screen                                 whole device pixels per pixel: as a page, full screen
const fullScreens = {
    // 1300 x 1100 holds 2.13 x 2.02 times the drawing.
    chromium: [{width: 1300, height: 1100, ratio: 1, screen: {width: 1300, height: 1100}}, 1, 2],
    // 1366 x 768 at 3 holds 6.7 x 4.2 times the drawing; 4 fits, 3 is the ratio's.
    firefox:  [{width: 1000, height: 700, ratio: 3},                                       3, 4],
};
// clang-format on

test('full screen, the window fills the screen at the largest sharp scale, in its middle',
    {skip: !fullScreens[engine] && 'WebKitGTK\'s driver has no full screen'}, async () => {
    const [screen, asPage, full] = fullScreens[engine];
    const page = await openOn(screen);
    try {
        const shownAt = async (whole, inFull) => {
            await page.waitFor(([whole, inFull]) => !!document.fullscreenElement === inFull &&
                document.querySelector('#window canvas').width === whole * 609, [whole, inFull]);
            const facts = await shownFacts(page);
            const room = await page.evaluate(() => [document.documentElement.clientWidth,
                document.documentElement.clientHeight]);
            assert.equal(facts.rendering, 'pixelated');
            assert.ok(Math.abs(facts.canvas.width * facts.ratio - whole * drawing.width) < 0.01,
                      `${facts.canvas.width} CSS px wide`);
            const [left, top] = [facts.canvas.x, facts.canvas.y];
            const [right, bottom] = [room[0] - left - facts.canvas.width,
                room[1] - top - facts.canvas.height];
            assert.ok(left >= 0 && top >= 0 && Math.abs(right - left) < 8 &&
                      Math.abs(bottom - top) < 8, `margins ${[left, right, top, bottom]}`);
            await assertShownAsDrawn(page, facts);
        };
        await shownAt(asPage, false);
        await page.evaluate(() => document.documentElement.requestFullscreen());
        await shownAt(full, true);
        await page.evaluate(() => document.exitFullscreen());
        await shownAt(asPage, false);
    } finally {
        await page.close();
    }
});

// Installed as an app, the window is the app's alone: on a large screen it fills it as full
// screen does; a phone's app is fitted as its page is (1.92 device pixels per pixel, smoothed).
// Chromium shows a page as an app in a window of its own (--app), the page's display mode then
// "standalone"; that window is the one page of a browser started so.
test('as an installed app, the window fills a large screen at the largest sharp scale, and ' +
     'fits a phone as its page does', {skip: engine !== 'chromium' &&
        'only Chromium shows a page as an app from the command line'}, async () => {
    const appBrowser = await puppeteer.launch({executablePath: browser.browser.process().spawnfile,
        headless: true, args: [...chromiumArgs, '--app=' + server.url]});
    try {
        // The app window's page, with what openOn and the checks ask of a page.
        const openApp = async () => {
            const [page] = await appBrowser.pages();
            return {page, evaluate: (fn, arg) => page.evaluate(fn, arg),
                waitFor: (fn, arg) => page.waitForFunction(fn, {timeout: 20000, polling: 20},
                                                           arg)};
        };
        const [large, , full] = fullScreens.chromium;
        const desktop = await openOn(large, openApp());
        assert.equal(await desktop.evaluate(() =>
            matchMedia('(display-mode: standalone)').matches), true);
        const facts = await shownFacts(desktop);
        assert.equal(facts.backing, full * drawing.width);
        assert.equal(facts.rendering, 'pixelated');
        await assertShownAsDrawn(desktop, facts);
        const phone = await openOn(phones[0][0], openApp());
        const fitted = await shownFacts(phone);
        assert.ok(Math.abs(fitted.canvas.width - phones[0][0].width) < 0.01,
                  `${fitted.canvas.width} CSS px wide`);
        assert.equal(fitted.rendering, 'auto');
    } finally {
        await appBrowser.close();
    }
});
