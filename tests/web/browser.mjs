// Shared by the page's tests and benchmark: the system's Chromium driven by playwright-core, and
// a static server for a folder on the loopback address.
import {chromium} from 'playwright-core';

import {execFileSync} from 'node:child_process';
import {readFile} from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

// The browser of this machine, found on PATH; none is ever downloaded.
export function chromiumPath() {
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
        } catch {
            // not this one
        }
    }
    throw new Error('no chromium on PATH');
}

export async function launchBrowser() {
    return chromium.launch({
        executablePath: chromiumPath(),
        headless: true,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            // Timers of a page nobody looks at are not slowed down.
            '--disable-background-timer-throttling', '--disable-renderer-backgrounding'],
    });
}

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
};

// Serves the folder `root` on 127.0.0.1 at a free port, answering 404 for the files named in
// `refuse`.
export async function serveFolder(folder, {refuse = []} = {}) {
    const root = path.resolve(folder);
    const server = http.createServer(async (request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1) ||
            'index.html';
        const file = path.join(root, path.normalize(name));
        if (!file.startsWith(root) || refuse.includes(name)) {
            response.writeHead(404).end();
            return;
        }
        try {
            const body = await readFile(file);
            response.writeHead(200, {'Content-Type': types[path.extname(file)] ||
                'application/octet-stream', 'Cache-Control': 'no-store'});
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}

// Opens a page and waits until the window is shown.
export async function openPage(browser, url, options = {}) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' ||
        !document.getElementById('problem').hidden, null, {timeout: 20000});
    return {context, page, problems};
}
