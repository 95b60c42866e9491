// A folder where the settings file belongs (one mkdir too many) is no
// settings file: the program starts with its defaults and shows its page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import { startSession, waitForId, SESSION_MS } from '../lib/session.mjs';

test('the program starts and shows its first page with a folder in place of settings.json',
  { timeout: 3 * SESSION_MS }, async () => {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-home-'));
    const settings = path.join(home, '.tessaloom', 'settings.json');
    fs.mkdirSync(settings, { recursive: true });
    // The session's program inherits this process's environment.
    const ownHome = process.env.HOME;
    process.env.HOME = home;
    let session;
    try {
      session = await startSession();
      await waitForId(session.driver, 'header-tab-bar');
      assert.match(await session.driver.findElement(By.id('header-tab-bar')).getText(), /Nerolith Bài Học/);
      assert.ok(fs.statSync(settings).isDirectory(), 'the folder is left as it was');
    } finally {
      if (session) await session.close();
      if (ownHome === undefined) delete process.env.HOME;
      else process.env.HOME = ownHome;
      fs.rmSync(home, { recursive: true, force: true });
    }
  });
