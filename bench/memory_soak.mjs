// Memory growth of the real window over a long session of use.
//
// Starts its own Xvfb, a fresh home and the stand-in daemon scripted to
// connect and then stay idle. Then it plays ROUNDS (default 300) rounds as a
// user would: load each of the six built-in templates from the template
// select (the last one a lesson whose first question is a multiple choice),
// answer that question, continue to the second step, and open and close the
// lesson library (Ctrl+O, Escape). Every 10 rounds it samples the program's
// resident memory (VmRSS of the tessaloom process; the web and network
// processes are not counted) and, from a least squares line through the
// samples after WARMUP rounds (default 50), prints the growth per 100 rounds.
// Target: under 0.5 MiB per 100 rounds. WebKit keeps part of what the page's
// messages and input cost in the program's process until the window has been
// idle for some seconds, so a session in constant use shows a little growth
// that an idle window gives back.
//
//   node bench/memory_soak.mjs build/main/tessaloom [ROUNDS] [WARMUP]
//
// Needs what the end-to-end tests need: Xvfb, WebKitWebDriver and
// tests/e2e/node_modules (npm install there). A round takes about 0.2 s.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startXvfb } from './xvfb.mjs';

const binary = path.resolve(process.argv[2] ?? 'build/main/tessaloom');
const rounds = Number(process.argv[3] ?? 300);
const warmup = Number(process.argv[4] ?? 50);
const SAMPLE_EVERY = 10;
const root = path.resolve(new URL('..', import.meta.url).pathname);

// Each template's id, title and step count, and for one whose first step
// asks a multiple choice question, the place of the right choice; that one
// is loaded last. A fresh learner is asked the first variant of the pool.
function templates() {
  const dir = path.join(root, 'templates', 'lessons');
  const all = fs
    .readdirSync(dir)
    .filter((f) => f.endsWith('.json'))
    .sort()
    .map((f) => {
      const lesson = JSON.parse(fs.readFileSync(path.join(dir, f), 'utf8'));
      const question = lesson.steps[0].concept?.rotation_pool[0]?.question_block;
      const right = question?.type === 'multiple_choice' ? question.choices.findIndex((c) => c.id === question.correct_id) : -1;
      return { id: path.basename(f, '.json'), title: lesson.title, steps: lesson.steps.length, right };
    });
  const asked = all.findIndex((t) => t.right >= 0);
  if (asked < 0) throw new Error('no template asks a multiple choice question first');
  return [...all.slice(0, asked), ...all.slice(asked + 1), all[asked]];
}

function rssKiB(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/^VmRSS:\s+(\d+) kB/m.exec(status)[1]);
}

// Least squares slope of y over x.
function slope(points) {
  const n = points.length;
  const mx = points.reduce((s, p) => s + p.x, 0) / n;
  const my = points.reduce((s, p) => s + p.y, 0) / n;
  let sxy = 0;
  let sxx = 0;
  let syy = 0;
  for (const p of points) {
    sxy += (p.x - mx) * (p.y - my);
    sxx += (p.x - mx) ** 2;
    syy += (p.y - my) ** 2;
  }
  return { slope: sxy / sxx, r2: syy === 0 ? 1 : (sxy * sxy) / (sxx * syy) };
}

const lessons = templates();
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-soak-'));
const { xvfb, display } = await startXvfb();
let session;
try {
  const script = path.join(work, 'daemon-script.jsonl');
  fs.mkdirSync(path.join(work, 'home'));
  fs.writeFileSync(script, [{ ready: true }, { wait_eof: true }].map((a) => JSON.stringify(a)).join('\n') + '\n');
  Object.assign(process.env, {
    DISPLAY: display,
    HOME: path.join(work, 'home'),
    PYTHON: 'python3',
    TESSALOOM_ROOT: root,
    TESSALOOM_DAEMON_SCRIPT: script,
    TESSALOOM_E2E_BINARY: binary,
    GSETTINGS_BACKEND: 'memory',
  });
  const { startSession, waitForId, eventually, programOf, SESSION_MS } = await import('../tests/e2e/lib/session.mjs');
  const { By, Key } = await import('../tests/e2e/node_modules/selenium-webdriver/index.js');
  session = await startSession();
  const driver = session.driver;
  await waitForId(driver, 'live');
  const pid = programOf(session);

  const previewState = () =>
    driver.executeScript(
      `const preview = document.getElementById('preview');
       const title = preview && preview.querySelector('h2');
       const counter = preview && [...preview.querySelectorAll('span')].find((s) => s.textContent.startsWith('Bước '));
       return {
         title: title ? title.textContent : null,
         counter: counter ? counter.textContent : null,
         choices: preview ? preview.querySelectorAll('.step-frame label').length : 0,
         // The praise or the rule box.
         answered: preview ? preview.querySelectorAll('.lx-pulse-correct, .lx-overlay-ease').length : 0,
         library: document.getElementById('library-overlay-panel') !== null,
       };`,
    );
  const until = (what, check) =>
    eventually(async () => {
      const state = await previewState();
      if (!check(state)) throw new Error(`${what}: ${JSON.stringify(state)}`);
    });
  const press = async (element) => {
    await driver.executeScript("arguments[0].scrollIntoView({block: 'center'})", element);
    await element.click();
  };

  async function round() {
    for (const lesson of lessons) {
      await driver.findElement(By.css(`#live select option[value="${lesson.id}"]`)).click();
      await until(`loading ${lesson.id}`, (s) => s.title === lesson.title && s.counter === `Bước 1/${lesson.steps}`);
    }
    const last = lessons[lessons.length - 1];
    await until('showing the question', (s) => s.choices > last.right);
    await press((await driver.findElements(By.css('#preview .step-frame label')))[last.right]);
    await until('answering', (s) => s.answered > 0);
    await press(driver.findElement(By.xpath("//section[@id='preview']//button[.='Tiếp tục →']")));
    await until('continuing', (s) => s.counter === `Bước 2/${last.steps}`);
    await driver.actions().keyDown(Key.CONTROL).sendKeys('o').keyUp(Key.CONTROL).perform();
    await until('opening the library', (s) => s.library);
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    await until('closing the library', (s) => !s.library);
  }

  // The live section waits for the daemon before it takes a template.
  await eventually(async () => {
    const create = await driver.findElement(By.xpath("//section[@id='live']//button[.='⚡ Tạo bài học']"));
    if (!(await create.isEnabled())) throw new Error('the daemon is not connected yet');
  }, SESSION_MS);

  const samples = [{ x: 0, y: rssKiB(pid) }];
  const started = Date.now();
  for (let r = 1; r <= rounds; r += 1) {
    await round();
    if (r % SAMPLE_EVERY === 0) {
      samples.push({ x: r, y: rssKiB(pid) });
      console.log(`round ${r}: ${(samples.at(-1).y / 1024).toFixed(1)} MiB`);
    }
  }
  const seconds = (Date.now() - started) / 1000;
  const fitted = samples.filter((s) => s.x >= warmup);
  const mib = (kib) => `${(kib / 1024).toFixed(2)} MiB`;
  console.log(`rounds: ${rounds} in ${seconds.toFixed(0)} s, RSS ${mib(samples[0].y)} at start, ${mib(samples.at(-1).y)} at the end`);
  if (fitted.length < 2) {
    console.log(`too few samples after the warm-up of ${warmup} rounds for a fit`);
  } else {
    const fit = slope(fitted);
    console.log(`growth after round ${warmup}: ${mib(fit.slope * 100)} per 100 rounds (r² ${fit.r2.toFixed(3)})`);
  }
} finally {
  if (session) await session.close();
  xvfb.kill('SIGTERM');
  fs.rmSync(work, { recursive: true, force: true });
}
