// The tests' own web server: a path that is no UTF-8 once its %-escapes are read is answered 400
// and the server goes on, and nothing outside its folder is served, through a link or `..`.
// Usage: node server_test.mjs
import {serveFolder} from './browser.mjs';

import assert from 'node:assert/strict';
import {mkdtemp, mkdir, rm, symlink, writeFile} from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

// The status of GET `target`, sent as it is written.
function statusOf(url, target) {
    return new Promise((resolve, reject) => {
        const request = http.request(url, {path: target}, (response) => {
            response.resume();
            resolve(response.statusCode);
        });
        request.on('error', reject);
        request.end();
    });
}

test('malformed paths, links and .. out of the folder', async () => {
    const scratch = await mkdtemp(path.join(os.tmpdir(), 'citac-server-'));
    const site = path.join(scratch, 'site');
    await mkdir(site);
    await writeFile(path.join(site, 'index.html'), '<!DOCTYPE html>');
    await writeFile(path.join(scratch, 'secret.txt'), 'not to be served');
    await mkdir(path.join(scratch, 'elsewhere'));
    await writeFile(path.join(scratch, 'elsewhere', 'page.html'), 'not to be served');
    await symlink(path.join(scratch, 'secret.txt'), path.join(site, 'secret.txt'));
    await symlink(path.join(scratch, 'elsewhere'), path.join(site, 'elsewhere'));
    await symlink('index.html', path.join(site, 'inside.html'));
    const server = await serveFolder(site);
    try {
        // target                      status
        const cases = [
            ['/%ff', 400],
            ['/%E0%A4%A', 400],
            ['/index.html', 200],
            ['/secret.txt', 404],
            ['/elsewhere/page.html', 404],
            ['/%2e%2e/secret.txt', 404],
            ['/..%2fsecret.txt', 404],
            ['/inside.html', 200],
        ];
        for (const [target, status] of cases)
            assert.equal(await statusOf(server.url, target), status, target);
        // Still serving after all of them.
        assert.equal(await statusOf(server.url, '/'), 200);
    } finally {
        await server.close();
        await rm(scratch, {recursive: true});
    }
});
