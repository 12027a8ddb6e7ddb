// The page as a document: the window's client area with its title and language, the buttons at
// their stored places, what a screen reader is given (Chromium's own accessibility tree), a
// plain Czech message instead of a blank page when a piece cannot load, and one beside the
// window when a handler fails.
// Usage: node page_test.mjs DESKTOP_REFERENCE_TOOL SITE_DIR
import {launchBrowser, openPage, serveFolder} from './browser.mjs';
import {canvasPixel, desktopReferences, green, red, resetBus, waitForPixel} from './drawing.mjs';

import assert from 'node:assert/strict';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {pathToFileURL} from 'node:url';

const [tool, site] = process.argv.slice(2);

let browser;
let server;
let stored;
before(async () => {
    browser = await launchBrowser();
    server = await serveFolder(site);
    [stored] = desktopReferences(tool, ['load']);
});
after(async () => {
    await browser?.close();
    await server?.close();
});

async function withPage(url, options, body) {
    const {context, page, problems} = await openPage(browser, url, options);
    try {
        await body(page, problems);
    } finally {
        await context.close();
    }
}

test('the page is the window: title, language, the drawing at the top-left in the window colour',
    () => withPage(server.url, {viewport: {width: 800, height: 700}}, async (page) => {
        const facts = await page.evaluate(() => {
            const canvas = document.querySelector('#window canvas').getBoundingClientRect();
            return {
                title: document.title,
                lang: document.documentElement.lang,
                translate: document.documentElement.getAttribute('translate'),
                background: getComputedStyle(document.body).backgroundColor,
                canvas: [canvas.x, canvas.y, canvas.width, canvas.height],
            };
        });
        assert.deepEqual(facts, {title: 'Čítač', lang: 'cs', translate: 'no',
            background: 'rgb(212, 208, 200)', canvas: [0, 0, stored.width, stored.height]});
        // Around the drawing the page shows the window colour.
        const shot = await page.screenshot({clip: {x: stored.width + 20, y: 20, width: 1,
            height: 1}});
        const colour = await page.evaluate(async (png) => {
            const image = await createImageBitmap(await (await fetch(png)).blob());
            const canvas = new OffscreenCanvas(1, 1);
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            return Array.from(context.getImageData(0, 0, 1, 1).data.subarray(0, 3));
        }, 'data:image/png;base64,' + shot.toString('base64'));
        assert.deepEqual(colour, [212, 208, 200]);
    }));

test('the buttons stand at their stored rectangles in their fonts, and move with the drawing',
    () => withPage(server.url, {viewport: {width: 300, height: 200}}, async (page) => {
        const place = () => page.evaluate(() => [...document.querySelectorAll('button')].map((b) => {
            const box = b.getBoundingClientRect();
            const style = getComputedStyle(b);
            return {id: b.id, caption: b.textContent, x: box.x, y: box.y, width: box.width,
                height: box.height, font: [style.fontSize, style.fontWeight, style.fontFamily]};
        }));
        const font = ({pixelHeight, bold}) => [`${pixelHeight}px`, bold ? '700' : '400',
            '"DejaVu Sans", sans-serif'];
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

// What Chromium gives a screen reader, without the nodes it leaves out.
async function accessibleNodes(page) {
    const session = await page.context().newCDPSession(page);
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
            const nodes = await accessibleNodes(page);
            const of = (role) => nodes.filter((node) => node.role === role)
                .map(({name, description}) => ({name, description}));
            assert.deepEqual(of('button'), [
                {name: inputName, description: `${state} Stisk přepne úroveň vstupu.`},
                {name: 'Nulování',
                    description: `${state} Stisk vynuluje výstupy, počet impulzů a časový diagram.`},
            ]);
            assert.deepEqual(of('image'), [{name: 'Schéma čítače a časový diagram',
                description: state}]);
            const live = await page.evaluate(() => {
                const region = document.querySelector('[aria-live]');
                return [region.getAttribute('aria-live'), region.textContent];
            });
            assert.deepEqual(live, ['polite', state]);
            assert.equal(nodes.filter((node) => node.live === 'polite').length, 1);
        };
        await check('Vstup in: 0. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.', 'Vstup 0');
        for (let i = 0; i < 5; ++i)
            await page.click('#BitBtn1');
        await check('Vstup in: 1. Výstupy d c b a: 0 0 1 0. Počet impulzů: 2.', 'Vstup 1');
        await page.click('#Button1');
        await check('Vstup in: 0. Výstupy d c b a: 0 0 0 0. Počet impulzů: 0.', 'Vstup 0');
    }));

const problemText = async (page) => page.evaluate(() => {
    const problem = document.getElementById('problem');
    return {problem: problem.hidden ? '' : problem.textContent,
        window: !document.getElementById('window').hidden,
        buttons: document.querySelectorAll('button').length};
});

// clang-format off
// what goes wrong                        how the page is opened                                what the page then says
const failures = [
    ['no WebAssembly in the browser',       {init: () => { delete globalThis.WebAssembly; }},    /neumí WebAssembly/],
    ['the program script is missing',       {refuse: ['citac.js']},                               /část stránky se nenačetla/],
    ['the wasm is missing',                 {refuse: ['citac.wasm']},                             /část stránky se nenačetla/],
    ['the folder site opened from disk',    {fromDisk: true},                                     /přes webový server.*citac\.html/],
];
// clang-format on

for (const [what, how, message] of failures) {
    test(`${what}: the page says so in Czech`, async () => {
        const refusing = how.refuse ? await serveFolder(site, {refuse: how.refuse}) : null;
        const url = how.fromDisk ? pathToFileURL(path.resolve(site, 'index.html')).href
            : (refusing ?? server).url;
        const context = await browser.newContext();
        try {
            const page = await context.newPage();
            if (how.init)
                await page.addInitScript(how.init);
            await page.goto(url);
            await page.waitForFunction(() => !document.getElementById('problem').hidden, null,
                {timeout: 20000});
            const shown = await problemText(page);
            assert.match(shown.problem, message);
            assert.equal(shown.window, false);
            assert.equal(shown.buttons, 0);
        } finally {
            await context.close();
            await refusing?.close();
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

test('a handler that fails: the page says so in Czech below the drawing and goes on', async () => {
    const context = await browser.newContext({viewport: {width: 800, height: 700}});
    try {
        await context.addInitScript(scarceTimers);
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(String(error)));
        await page.goto(server.url);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        const said = (input, outputs, count) =>
            `Vstup in: ${input}. Výstupy d c b a: ${outputs}. Počet impulzů: ${count}.`;
        const seen = () => page.evaluate(() => {
            const problem = document.getElementById('problem');
            const canvas = document.querySelector('#window canvas').getBoundingClientRect();
            return {problem: problem.hidden ? '' : problem.textContent,
                role: problem.getAttribute('role'),
                below: problem.getBoundingClientRect().top >= canvas.bottom,
                window: !document.getElementById('window').hidden, canvas: [canvas.x, canvas.y],
                state: document.getElementById('state').textContent};
        });
        for (let i = 0; i < 5; ++i)
            await page.click('#BitBtn1');

        await page.evaluate(() => { window.refuseTimers = true; });
        await page.click('#Button1');
        // The reset got as far as lighting its line; the count and the outputs stay.
        assert.deepEqual(await seen(), {
            problem: 'Akci se nepodařilo dokončit, Čítač ale pracuje dál. Chyba: ' +
                'Not enough timers available',
            role: 'alert', below: true, window: true, canvas: [0, 0],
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
        assert.deepEqual(errors, []);
    } finally {
        await context.close();
    }
});

test('without JavaScript the page says so in Czech', async () => {
    const context = await browser.newContext({javaScriptEnabled: false});
    try {
        const page = await context.newPage();
        await page.goto(server.url);
        const text = await page.locator('body').innerText();
        assert.match(text, /Čítač potřebuje JavaScript/);
    } finally {
        await context.close();
    }
});
