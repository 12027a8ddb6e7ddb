// Remakes docs/web-screenshot.png: the page in headless Chromium after eleven clicks on the
// input button (five counted pulses, the input high), the viewport exactly the drawing.
// Usage: scripts/web.sh build && (cd tests/web && npm ci) && node scripts/web_screenshot.mjs
import {launchBrowser, serveFolder} from '../tests/web/browser.mjs';

import {writeFile} from 'node:fs/promises';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const browser = await launchBrowser('chromium');
const server = await serveFolder(path.join(root, 'build-web', 'site'));
try {
    const page = await browser.open(server.url, {width: 609, height: 545});
    for (let click = 0; click < 11; ++click)
        await page.click('#BitBtn1');
    // The pointer leaves the window so that no button is drawn as pressed or hovered.
    await page.moveTo(600, 540);
    if (page.problems.length)
        throw new Error(page.problems.join('\n'));
    const file = path.join(root, 'docs', 'web-screenshot.png');
    await writeFile(file, await page.screenshot());
    console.log(`wrote ${path.relative(root, file)}`);
} finally {
    await browser.close();
    await server.close();
}
