// One WebDriver session on the real program: starts WebKitWebDriver on a free
// port with the automation variables of ours set (the program refuses to be
// driven otherwise) and the binary under test as its browser.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import { after, afterEach, before } from 'node:test';
import { Builder, By, until } from 'selenium-webdriver';

export const binary = process.env.TESSALOOM_E2E_BINARY;
export const outDir = process.env.TESSALOOM_E2E_OUT ?? new URL('../out', import.meta.url).pathname;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, service) {
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline) {
    if (service.exitCode !== null || service.signalCode !== null) {
      throw new Error(`WebKitWebDriver ended before listening on ${port}`);
    }
    const ok = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (ok) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`WebKitWebDriver did not listen on ${port}`);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Writes the scripted stand-in daemon's actions, one JSON line each, to the
// file that TESSALOOM_DAEMON_SCRIPT names.
export function writeDaemonScript(file, actions) {
  fs.writeFileSync(file, actions.map((a) => JSON.stringify(a)).join('\n') + '\n');
}

// Generous bounds: a loaded CI machine may be slow, but nothing waits forever.
export const STEP_MS = 15000; // one page reaction
export const SESSION_MS = 60000; // starting or ending a session

// Retries `check` (which throws, typically an assertion) until it passes or
// `ms` have gone by; then throws its last failure. Page reactions are
// asynchronous, so tests wait for the state they expect instead of sleeping.
export async function eventually(check, ms = STEP_MS) {
  const deadline = Date.now() + ms;
  for (;;) {
    try {
      return await check();
    } catch (error) {
      if (Date.now() >= deadline) throw error;
    }
    await sleep(50);
  }
}

function bounded(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took longer than ${ms} ms`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Ends a WebKitWebDriver and the program it started (after `grace` for the
// program to end by itself).
async function stopService(service, grace = 0) {
  let program = null;
  try {
    program = programPid(service.pid);
  } catch {
    // Never started or already gone.
  }
  service.kill('SIGTERM');
  if (program === null) return;
  for (let waited = 0; waited < grace && alive(program); waited += 50) await sleep(50);
  if (alive(program)) process.kill(program, 'SIGKILL');
}

// The program reports an edit the page could not apply with one line on its
// standard error (which is the driver's): such a line fails the test that
// was running, unless the test takes it as expected.
export const BRIDGE_FAILURE = 'tessaloom: bridge edit failed:';
const liveSessions = new Set();

afterEach(() => {
  const lines = [];
  for (const session of liveSessions) lines.push(...session.takeBridgeFailures());
  if (lines.length > 0) throw new Error(`the page refused edits of the program:\n${lines.join('\n')}`);
});

// Passes the driver's standard error through and keeps its bridge-failure lines.
function watchStderr(stream, failures) {
  let partial = '';
  stream.setEncoding('utf8');
  stream.on('data', (chunk) => {
    process.stderr.write(chunk);
    const lines = (partial + chunk).split('\n');
    partial = lines.pop();
    for (const line of lines) if (line.includes(BRIDGE_FAILURE)) failures.push(line);
  });
}

async function startService(env, failures, extraArgs = []) {
  // The free port may be taken by someone else before the driver binds it:
  // then the driver ends at once and another port is tried.
  for (let attempt = 1; ; attempt += 1) {
    const port = await freePort();
    const service = spawn('WebKitWebDriver', [`--port=${port}`, ...extraArgs], { env, stdio: ['ignore', 'ignore', 'pipe'] });
    watchStderr(service.stderr, failures);
    try {
      await waitForPort(port, service);
      return { service, port };
    } catch (error) {
      service.kill('SIGTERM');
      if (attempt === 3) throw error;
    }
  }
}

function programEnv({ fixture, automation }) {
  const env = { ...process.env, TESSALOOM_AUTOMATION: '1' };
  if (!automation) delete env.TESSALOOM_AUTOMATION;
  if (fixture) env.TESSALOOM_E2E_FIXTURE = '1';
  else delete env.TESSALOOM_E2E_FIXTURE;
  return env;
}

async function newDriver(port, capabilities) {
  const driver = await bounded(
    new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build(),
    SESSION_MS,
    'starting the WebDriver session',
  );
  await driver.manage().setTimeouts({ script: STEP_MS, pageLoad: SESSION_MS, implicit: 0 });
  return driver;
}

async function endStream(stream) {
  if (stream.readableEnded || stream.destroyed) return;
  await bounded(new Promise((resolve) => stream.once('close', resolve)), 5000, 'reading the last output').catch(() => {});
  stream.destroy();
}

// By default the driver starts the program, and its session ends with the
// program. With `attach`, the harness starts the program itself (WebKit's
// remote automation server on a free port) and drives it through a driver
// that connects to it; `reattach()` then opens a new session on the same
// program, which a test needs when WebKit ends the session, as it does when
// the web process dies.
export async function startSession({ fixture = false, automation = true, attach = false } = {}) {
  if (!binary) throw new Error('TESSALOOM_E2E_BINARY is not set (run tests/e2e/run.sh)');
  const env = programEnv({ fixture, automation });
  const failures = [];
  if (attach) return startAttached(env, failures);
  const { service, port } = await startService(env, failures);
  let driver;
  try {
    driver = await newDriver(port, { browserName: 'tessaloom', 'webkitgtk:browserOptions': { binary, args: [] } });
  } catch (error) {
    await stopService(service);
    throw error;
  }
  const session = {
    driver,
    servicePid: service.pid,
    // The bridge-failure lines seen so far and not yet taken; a test that
    // provokes failures on purpose takes them, so they do not fail it.
    takeBridgeFailures() {
      return failures.splice(0);
    },
    async close() {
      // Ending the session closes the window, which ends the program.
      await bounded(driver.quit(), STEP_MS, 'ending the WebDriver session').catch(() => {});
      await stopService(service, 5000);
      // Late lines of the ended program are still read, within a bound.
      await endStream(service.stderr);
      finish(session, failures);
    },
  };
  liveSessions.add(session);
  return session;
}

// The program's environment with a home of its own and the stand-in daemon
// replaying `script`. The interpreter is named, as the machine's python3 may
// be older than the one discovery accepts.
export const scriptedDaemonEnv = (home, script) => ({ HOME: home, PYTHON: 'python3', TESSALOOM_DAEMON_SCRIPT: script });

// The native file dialog keeps its own settings; without a session bus they
// stay in memory.
export const DIALOG_ENV = { GSETTINGS_BACKEND: 'memory' };

// One session for a whole test file, started and ended the way most files
// need: before the file's tests, `env` joins the environment the program is
// started with (each test file runs in a process of its own), the session
// starts with `options`, `started` receives it, and the page's element
// `waitFor` is awaited; after them, the session ends and the folder `work`,
// when given, is removed.
export function sessionForFile({ env = {}, waitFor = 'preview', work, ...options }, started) {
  let session;
  before(async () => {
    Object.assign(process.env, env);
    session = await startSession(options);
    started(session);
    await waitForId(session.driver, waitFor);
  }, { timeout: 2 * SESSION_MS });
  after(async () => {
    if (session) await session.close();
    if (work) fs.rmSync(work, { recursive: true, force: true });
  }, { timeout: SESSION_MS });
}

function finish(session, failures) {
  liveSessions.delete(session);
  const late = failures.splice(0);
  if (late.length > 0) throw new Error(`the page refused edits of the program:\n${late.join('\n')}`);
}

async function startAttached(env, failures) {
  const inspectorPort = await freePort();
  const program = spawn(binary, [], {
    env: { ...env, WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspectorPort}` },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  watchStderr(program.stderr, failures);
  let service = null;
  const stopDriver = async () => {
    if (service === null) return;
    service.kill('SIGTERM');
    await endStream(service.stderr);
    service = null;
  };
  // The program listens for the driver only once it is up: retry within a bound.
  const connect = async () => {
    const deadline = Date.now() + SESSION_MS;
    for (;;) {
      if (program.exitCode !== null || program.signalCode !== null) throw new Error('the program ended');
      const started = await startService(process.env, failures, [`--target=127.0.0.1:${inspectorPort}`]);
      service = started.service;
      try {
        return await newDriver(started.port, { browserName: 'tessaloom' });
      } catch (error) {
        await stopDriver();
        if (Date.now() >= deadline) throw error;
        await sleep(200);
      }
    }
  };
  const session = {
    driver: null,
    servicePid: null,
    programPid: program.pid,
    takeBridgeFailures() {
      return failures.splice(0);
    },
    // Only after WebKit has ended the session: quitting a live one would
    // close the window.
    async reattach() {
      await stopDriver();
      session.driver = await connect();
      return session.driver;
    },
    async close() {
      if (session.driver) await bounded(session.driver.quit(), STEP_MS, 'ending the WebDriver session').catch(() => {});
      await stopDriver();
      for (let waited = 0; waited < 5000 && alive(program.pid); waited += 50) await sleep(50);
      if (alive(program.pid)) program.kill('SIGKILL');
      await endStream(program.stderr);
      finish(session, failures);
    },
  };
  try {
    session.driver = await connect();
  } catch (error) {
    await stopDriver();
    program.kill('SIGKILL');
    throw error;
  }
  liveSessions.add(session);
  return session;
}

// The program's process id (the child of the session's driver).
export function programOf(session) {
  return session.programPid ?? programPid(session.servicePid);
}

export async function waitForId(driver, id, ms = SESSION_MS) {
  return driver.wait(until.elementLocated(By.id(id)), ms);
}

// Running, and not merely a zombie waiting for its parent.
function alive(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

// The program this session drives: the child of its WebKitWebDriver.
function programPid(servicePid) {
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (parent === servicePid && fs.realpathSync(`/proc/${entry}/exe`) === fs.realpathSync(binary)) return Number(entry);
    } catch {
      // The process went away while we looked.
    }
  }
  throw new Error('the driven program was not found');
}

// The program's main window on the X screen: its largest visible one (a
// finished drag may leave its small drag-image window behind).
export function mainWindowOf(session) {
  const pid = programOf(session);
  const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(pid)]).toString().trim().split('\n');
  let best = null;
  for (const id of ids) {
    let geometry;
    try {
      geometry = execFileSync('xdotool', ['getwindowgeometry', '--shell', id]).toString();
    } catch {
      continue; // gone meanwhile
    }
    const field = (name) => Number((new RegExp(`${name}=(-?\\d+)`).exec(geometry) ?? [])[1]);
    const w = { id, x: field('X'), y: field('Y'), area: field('WIDTH') * field('HEIGHT') };
    if (Number.isFinite(w.x) && Number.isFinite(w.y) && Number.isFinite(w.area) && (best === null || w.area > best.area)) best = w;
  }
  if (best === null) throw new Error('no visible window of the program');
  return best;
}

// The page content's origin on the X screen, for real pointer input.
export function viewportOnScreen(session) {
  const { x, y } = mainWindowOf(session);
  return { x, y };
}

export function xdotool(...args) {
  execFileSync('xdotool', args.map(String));
}

// The visible windows of the session's program on the X screen (none when
// it has none or is gone).
export function visibleWindowsOf(session) {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(programOf(session))])
      .toString()
      .trim()
      .split('\n');
  } catch {
    return [];
  }
}

// Runs `start`, which opens a native dialog, and waits for the dialog's
// window, then gives it the keyboard. The command's own reply may come only
// once the dialog is closed: it is handed back as `started`.
export async function openNativeDialog(session, start) {
  const before = new Set(visibleWindowsOf(session));
  const started = start();
  const dialog = await eventually(async () => {
    const added = visibleWindowsOf(session).filter((w) => !before.has(w));
    if (added.length !== 1) throw new Error(`expected one new window (the dialog), found ${added.length}`);
    return added[0];
  });
  await sleep(500); // the dialog draws and takes its widgets' state
  xdotool('windowfocus', '--sync', dialog);
  return { dialog, started };
}

// Waits until the dialog's window is gone and the command that opened it
// has its reply.
export async function nativeDialogClosed(session, { dialog, started }) {
  await eventually(async () => {
    if (visibleWindowsOf(session).includes(dialog)) throw new Error('the dialog is still open');
  });
  await started;
}
