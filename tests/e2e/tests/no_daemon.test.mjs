// A Python path that does not exist: the daemon never starts, and a create
// click says so on the status line with the start failure and that a new
// Python path needs a restart, instead of a "sending" line that nothing
// follows.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import { startSession, waitForId, eventually, SESSION_MS } from '../lib/session.mjs';

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-no-daemon-'));
const home = path.join(work, 'home');
const missing = path.join(work, 'no-such-python');
fs.mkdirSync(home);

let session;
let driver;

before(async () => {
  process.env.HOME = home;
  process.env.PYTHON = missing;
  delete process.env.TESSALOOM_DAEMON_SCRIPT;
  session = await startSession();
  driver = session.driver;
  await waitForId(driver, 'live');
}, { timeout: 2 * SESSION_MS });
after(async () => {
  if (session) await session.close();
  fs.rmSync(work, { recursive: true, force: true });
}, { timeout: SESSION_MS });

test('a create click with no daemon names the start failure and sends nothing', async () => {
  const create = await driver.findElement(By.xpath("//section[@id='live']//button[.='⚡ Tạo bài học' or .='⏳ Đang tạo bài học…']"));
  const status = () => driver.executeScript('return arguments[0].nextElementSibling.textContent', create);
  const log = () =>
    driver
      .findElement(By.xpath("//section[@id='live']//label[.='Dòng thời gian sự kiện']/following-sibling::div"))
      .getText();
  let failure;
  await eventually(async () => {
    failure = await status();
    assert.match(failure, /^❌ Failed to start daemon: /);
    assert.ok(failure.includes(missing), failure);
    assert.equal(await create.isEnabled(), true);
  }, SESSION_MS);

  for (let press = 0; press < 2; press += 1) {
    await create.click();
    await eventually(async () => {
      assert.equal(
        await status(),
        `❌ Chưa gửi yêu cầu — tiến trình Python không khởi động được:\n${failure.slice('❌ '.length)}\n` +
          'Đường dẫn Python mới sẽ có hiệu lực khi khởi động lại chương trình.',
      );
    });
    assert.equal(await log(), 'Chưa có sự kiện nào — nhấn Tạo bài học để xem tiến trình.');
    assert.equal(await create.getText(), '⚡ Tạo bài học');
  }
});
