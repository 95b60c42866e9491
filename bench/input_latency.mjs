// Input latency of the real window: key press to the painted page.
//
// Starts its own Xvfb, a fresh home and the stand-in daemon scripted to
// answer one request with a generated lesson of 200 steps, which the preview
// player then shows below the form. Then it types KEYS (default 200) letters
// into the topic field with real X key events (xdotool, one every 30 ms, a
// fast typist) and reports, over those keys, the median and 95th percentile
// of the time to the first animation frame after the field's input event,
// the frame that paints the letter: from the moment the key is sent (so the
// time a key waits behind the window's own work counts), and from the
// keydown event in the page. Target: 95th percentile under 16 ms.
//
//   node bench/input_latency.mjs build/main/tessaloom [KEYS] [STEPS]
//
// Needs what the end-to-end tests need: Xvfb, WebKitWebDriver, xdotool and
// tests/e2e/node_modules (npm install there).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { startXvfb } from './xvfb.mjs';

const binary = path.resolve(process.argv[2] ?? 'build/main/tessaloom');
const keys = Number(process.argv[3] ?? 200);
// A third argument of 0 types with no lesson loaded, for comparison.
const steps = Number(process.argv[4] ?? 200);

function generatedLesson() {
  const version = { major: 1, minor: 0 };
  const choice = (id, text) => ({ id, text });
  const step = (n) => ({
    id: `step-${n}`,
    title: `Step ${n}`,
    blocks: [{ type: 'text', id: `text-${n}`, version, content: `Explanation number ${n}.` }],
    concept: {
      id: `concept-${n}`,
      name: `Concept ${n}`,
      rule_explanation: {
        id: `rule-${n}`,
        concept_id: `concept-${n}`,
        rule_statement: `Rule ${n}.`,
        pattern_examples: [`Example ${n}.`],
      },
      rotation_pool: ['beginner', 'intermediate', 'advanced'].map((d, i) => ({
        id: `rotation-${n}-${i}`,
        concept_id: `concept-${n}`,
        question_block: {
          type: 'multiple_choice',
          id: `question-${n}-${i}`,
          version,
          prompt: `Question ${n}.${i}?`,
          choices: [choice('a', 'Right'), choice('b', 'Wrong'), choice('c', 'Also wrong')],
          correct_id: 'a',
          explanation: 'Because.',
        },
        difficulty_variant: d,
        surface_form: `variant ${i}`,
      })),
      mastery_threshold: 1,
    },
  });
  return {
    id: 'lesson-latency',
    schema_version: version,
    title: 'Latency',
    domain: 'bench',
    objective_id: 'objective',
    estimated_seconds: 60 * steps,
    steps: Array.from({ length: steps }, (_, i) => step(i + 1)),
    signals: {},
  };
}

function percentile(sorted, p) {
  const rank = Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1));
  return sorted[rank];
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-latency-'));
const { xvfb, display } = await startXvfb();
let session;
try {
  const script = path.join(work, 'daemon-script.jsonl');
  fs.mkdirSync(path.join(work, 'home'));
  fs.writeFileSync(
    script,
    [{ ready: true }, { read: true }, { out: JSON.stringify({ type: 'lesson', payload: generatedLesson() }) }, { wait_eof: true }]
      .map((a) => JSON.stringify(a))
      .join('\n') + '\n',
  );
  Object.assign(process.env, {
    DISPLAY: display,
    HOME: path.join(work, 'home'),
    PYTHON: 'python3',
    TESSALOOM_DAEMON_SCRIPT: script,
    TESSALOOM_E2E_BINARY: binary,
    GSETTINGS_BACKEND: 'memory',
  });
  const { startSession, waitForId, eventually, sleep, SESSION_MS } = await import('../tests/e2e/lib/session.mjs');
  const { By } = await import('../tests/e2e/node_modules/selenium-webdriver/index.js');
  session = await startSession();
  const driver = session.driver;
  await waitForId(driver, 'live');

  if (steps > 0) await showLesson();
  async function showLesson() {
    // The button reads "⏳ Đang tạo bài học…" until the daemon has connected.
    let create;
    await eventually(async () => {
      create = await driver.findElement(By.xpath("//section[@id='live']//button[.='⚡ Tạo bài học']"));
      if (!(await create.isEnabled())) throw new Error('the daemon is not connected yet');
    }, SESSION_MS);
    await create.click();
    await eventually(async () => {
      const counter = await driver.findElement(By.xpath("//section[@id='preview']//span[starts-with(., 'Bước ')]"));
      if ((await counter.getText()) !== `Bước 1/${steps}`) throw new Error('the lesson is not shown yet');
    }, SESSION_MS);
  }

  const field = await driver.findElement(By.css('#live input[type="text"]'));
  await driver.executeScript(
    `const field = arguments[0];
     field.value = '';
     const now = () => performance.timeOrigin + performance.now();
     window.latency = { down: [], painted: [] };
     field.addEventListener('keydown', () => window.latency.down.push(now()), true);
     field.addEventListener('input', () => requestAnimationFrame(() => window.latency.painted.push(now())));`,
    field,
  );
  await field.click();
  await sleep(500);
  // One X key event per letter, sent by a short-lived xdotool: the time
  // before it starts counts, so its start-up is part of every figure.
  const sent = [];
  for (let i = 0; i < keys; i += 1) {
    const t = performance.timeOrigin + performance.now();
    sent.push(t);
    execFileSync('xdotool', ['key', String.fromCharCode(97 + (i % 26))]);
    const spent = performance.timeOrigin + performance.now() - t;
    if (spent < 30) await sleep(30 - spent);
  }
  const got = await eventually(async () => {
    const l = await driver.executeScript('return window.latency');
    if (l.painted.length < keys) throw new Error(`${l.painted.length} of ${keys} keys painted`);
    return l;
  });
  const typed = await driver.executeScript('return arguments[0].value', field);
  const report = (name, starts) => {
    const sorted = got.painted.map((p, i) => p - starts[i]).sort((a, b) => a - b);
    const f = (ms) => `${ms.toFixed(1)} ms`;
    console.log(`${name}: median ${f(percentile(sorted, 50))}, p95 ${f(percentile(sorted, 95))}, max ${f(sorted[sorted.length - 1])}`);
  };
  console.log(`keys: ${keys}, field holds ${typed.length} letters, ${steps ? `a lesson of ${steps} steps in the preview` : 'no lesson'}`);
  report('key sent to paint', sent);
  report('keydown in the page to paint', got.down);
} finally {
  if (session) await session.close();
  xvfb.kill('SIGTERM');
  fs.rmSync(work, { recursive: true, force: true });
}
