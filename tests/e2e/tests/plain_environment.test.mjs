// The program as a new user starts it on a plain Debian 12: through the run
// command's interpreter set-up (scripts/prepare-python.sh, which
// scripts/run.sh runs before it starts the program), with only the system
// folders on PATH, no PYTHON and a fresh home. The bundled lesson-generation
// daemon must then start and connect, and generate a lesson offline.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import { startSession, waitForId, eventually, sleep, binary, SESSION_MS } from '../lib/session.mjs';

const repo = path.resolve(new URL('../../..', import.meta.url).pathname);
// Debian's PATH for a new user (/etc/login.defs): no pyenv, no ~/.local.
const SYSTEM_PATH = '/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games';
const SETUP_MS = 4 * SESSION_MS; // making a virtual environment on a loaded machine

function plainEnv(home) {
  const env = { ...process.env, PATH: SYSTEM_PATH, HOME: home };
  for (const name of ['PYTHON', 'PYTHONPATH', 'PYTHONHOME', 'VIRTUAL_ENV', 'TESSALOOM_ROOT']) delete env[name];
  return env;
}

function run(program, args, options) {
  const r = spawnSync(program, args, { encoding: 'utf8', ...options });
  if (r.error) throw r.error;
  return { status: r.status, output: `${r.stdout}${r.stderr}` };
}

function prepare(tree, env) {
  const r = run('bash', ['scripts/prepare-python.sh'], { cwd: tree, env });
  assert.equal(r.status, 0, `the interpreter set-up failed:\n${r.output}`);
  return r.output;
}

const git = (tree, ...args) => run('git', ['-C', tree, '-c', 'user.name=t', '-c', 'user.email=t@example.invalid', ...args], {});

function replaceEnv(env) {
  for (const name of Object.keys(process.env)) delete process.env[name];
  Object.assign(process.env, env);
}

function freshHome() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-home-'));
}

test('the run command\'s interpreter set-up is idempotent and leaves the tree clean', { timeout: SETUP_MS }, () => {
  // A copy of what the set-up touches, as a repository of its own, so the
  // first run really makes the environment.
  const tree = fs.mkdtempSync(path.join(os.tmpdir(), 'tessaloom-tree-'));
  const home = freshHome();
  try {
    for (const part of ['.gitignore', 'scripts/prepare-python.sh', 'python']) {
      fs.cpSync(path.join(repo, part), path.join(tree, part), {
        recursive: true,
        filter: (src) => !src.includes('__pycache__'),
      });
    }
    assert.equal(git(tree, 'init', '-q').status, 0);
    assert.equal(git(tree, 'add', '-A').status, 0);
    assert.equal(git(tree, 'commit', '-q', '-m', 'tree').status, 0);
    const env = plainEnv(home);

    assert.match(prepare(tree, env), /making \.venv/);
    const python = path.join(tree, '.venv', 'bin', 'python3');
    assert.ok(fs.statSync(python).isFile(), 'the interpreter is where the program looks for one');
    const made = fs.statSync(path.join(tree, '.venv', 'pyvenv.cfg'));
    const daemon = run(python, ['-c', 'import pipeline.daemon'], {
      cwd: tree,
      env: { ...env, PYTHONPATH: path.join(tree, 'python', 'pipeline') },
    });
    assert.equal(daemon.status, 0, `the environment cannot import the daemon:\n${daemon.output}`);

    assert.equal(prepare(tree, env), '', 'the second run reuses the environment silently');
    const again = fs.statSync(path.join(tree, '.venv', 'pyvenv.cfg'));
    assert.equal(again.ino, made.ino);
    assert.equal(again.mtimeMs, made.mtimeMs);

    assert.equal(git(tree, 'status', '--porcelain', '--untracked-files=all').output, '');
    assert.equal(git(tree, 'check-ignore', '-q', '.venv').status, 0, '.venv is ignored by git');
  } finally {
    fs.rmSync(tree, { recursive: true, force: true });
    fs.rmSync(home, { recursive: true, force: true });
  }
});

// /proc views of a process; each throws once the process is gone.
const parentOf = (pid) => {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  return Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
};
const cmdline = (pid) => fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0').filter((a) => a !== '');
const environ = (pid) => fs.readFileSync(`/proc/${pid}/environ`, 'utf8').split('\0');
const pids = () => fs.readdirSync('/proc').filter((e) => /^\d+$/.test(e)).map(Number);
const childrenOf = (parent) => pids().filter((pid) => {
  try {
    return parentOf(pid) === parent;
  } catch {
    return false;
  }
});
const pipesOf = (pid) => new Set(fs.readdirSync(`/proc/${pid}/fd`).map((fd) => {
  try {
    return fs.readlinkSync(`/proc/${pid}/fd/${fd}`);
  } catch {
    return '';
  }
}).filter((target) => target.startsWith('pipe:')));

test('in a plain environment the program starts the bundled daemon from the prepared .venv and generates a lesson',
  { timeout: SETUP_MS + 2 * SESSION_MS }, async () => {
    const home = freshHome();
    const env = plainEnv(home);
    prepare(repo, env);
    assert.equal(git(repo, 'check-ignore', '-q', '.venv').status, 0, '.venv is ignored by git');

    // Start it as scripts/run.sh does: from the top of the tree, with the
    // plain environment (the session's program inherits this process's).
    const own = { env: { ...process.env }, cwd: process.cwd() };
    replaceEnv(env);
    process.chdir(repo);
    let session;
    try {
      session = await startSession();
      await waitForId(session.driver, 'header-tab-bar');
      const program = childrenOf(session.servicePid)
        .find((pid) => fs.realpathSync(`/proc/${pid}/exe`) === fs.realpathSync(binary));
      assert.ok(program, 'the program runs');

      const venvPython = path.join(repo, '.venv', 'bin', 'python3');
      const daemon = await eventually(() => {
        const found = childrenOf(program).find((pid) => cmdline(pid).slice(1).join(' ') === '-m pipeline.daemon');
        assert.ok(found, 'a `python -m pipeline.daemon` child runs');
        return found;
      }, SESSION_MS);
      assert.equal(fs.realpathSync(path.dirname(cmdline(daemon)[0])), fs.realpathSync(path.dirname(venvPython)),
        `the daemon runs on the prepared interpreter, not ${cmdline(daemon)[0]}`);
      assert.equal(fs.realpathSync(`/proc/${daemon}/cwd`), fs.realpathSync(repo), 'it runs in the pipeline root');
      assert.ok(environ(daemon).includes(`PYTHONPATH=${path.join(fs.realpathSync(repo), 'python', 'pipeline')}`)
        || environ(daemon).includes(`PYTHONPATH=${path.join(repo, 'python', 'pipeline')}`), 'with the pipeline on its path');

      // Connected: the program keeps the daemon's input pipe open. After a
      // failed handshake it would drop the daemon, closing that pipe at once.
      const input = fs.readlinkSync(`/proc/${daemon}/fd/0`);
      assert.match(input, /^pipe:/);
      await eventually(() => assert.ok(pipesOf(program).has(input), 'the program holds the daemon\'s input'));
      await sleep(1000);
      assert.ok(pipesOf(program).has(input), 'the program still holds the daemon\'s input');
      assert.deepEqual(cmdline(daemon).slice(1), ['-m', 'pipeline.daemon'], 'the daemon still runs');

      // The page shows the link connected: no starting or failure line, and
      // the create button ready. A lesson is then generated offline.
      const live = await session.driver.findElement(By.id('live'));
      const create = By.xpath(".//button[normalize-space()='⚡ Tạo bài học']");
      await eventually(async () => {
        const text = await live.getText();
        assert.doesNotMatch(text, /Đang khởi động tiến trình Python|❌/, 'connected');
        assert.equal(await (await live.findElement(create)).isEnabled(), true);
      }, SESSION_MS);
      await live.findElement(create).click();
      await eventually(async () => {
        assert.match(await live.getText(), /✅ Đã tạo bài học thành công!/, 'the daemon delivered a lesson');
      }, SESSION_MS);
    } finally {
      if (session) await session.close();
      process.chdir(own.cwd);
      replaceEnv(own.env);
      fs.rmSync(home, { recursive: true, force: true });
    }
  });
