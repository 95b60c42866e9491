// A folder where the settings file belongs (one mkdir too many) is no
// settings file: the program starts with its defaults and shows its page,
// and saving the settings over the folder reports why it cannot.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import { startSession, waitForId, eventually, SESSION_MS } from '../lib/session.mjs';

test('the program starts and shows its first page with a folder in place of settings.json',
  { timeout: 3 * SESSION_MS }, async () => {
    const home = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-home-'));
    const settings = path.join(home, '.tessaloom', 'settings.json');
    fs.mkdirSync(settings, { recursive: true });
    // The session's program inherits this process's environment.
    const own = { HOME: process.env.HOME, LLM_MODEL: process.env.LLM_MODEL };
    process.env.HOME = home;
    process.env.LLM_MODEL = 'model-from-env';
    let session;
    try {
      session = await startSession();
      const { driver } = session;
      await waitForId(driver, 'header-tab-bar');
      assert.match(await driver.findElement(By.id('header-tab-bar')).getText(), /Nerolith Bài Học/);

      // The defaults with the LLM_* variables applied, as for any file that
      // cannot be read.
      const setup = await waitForId(driver, 'setup');
      const fields = await setup.findElements(By.css('input'));
      assert.equal(await fields[0].getAttribute('value'), 'https://api.orvo.ai/v1');
      assert.equal(await fields[2].getAttribute('value'), 'model-from-env');

      // A file cannot replace the folder: the save reports the system's text.
      await setup.findElement(By.xpath(".//button[normalize-space()='💾 Lưu Cài đặt']")).click();
      await eventually(async () => assert.match(await setup.getText(), /❌ Is a directory \(os error 21\)/));
      assert.ok(fs.statSync(settings).isDirectory(), 'the folder is left as it was');
      assert.deepEqual(fs.readdirSync(path.dirname(settings)), ['settings.json'], 'no temporary file is left');
    } finally {
      if (session) await session.close();
      for (const [name, value] of Object.entries(own)) {
        if (value === undefined) delete process.env[name];
        else process.env[name] = value;
      }
      fs.rmSync(home, { recursive: true, force: true });
    }
  });
