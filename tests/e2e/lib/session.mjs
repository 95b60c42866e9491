// One WebDriver session on the real program: starts WebKitWebDriver on a free
// port with the automation variables of ours set (the program refuses to be
// driven otherwise) and the binary under test as its browser.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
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

async function waitForPort(port, tries = 100) {
  for (let i = 0; i < tries; i += 1) {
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

export async function startSession({ fixture = false, automation = true } = {}) {
  if (!binary) throw new Error('TESSALOOM_E2E_BINARY is not set (run tests/e2e/run.sh)');
  const port = await freePort();
  const env = { ...process.env, TESSALOOM_AUTOMATION: '1' };
  if (!automation) delete env.TESSALOOM_AUTOMATION;
  if (fixture) env.TESSALOOM_E2E_FIXTURE = '1';
  else delete env.TESSALOOM_E2E_FIXTURE;
  const service = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
  await waitForPort(port);
  const capabilities = {
    browserName: 'tessaloom',
    'webkitgtk:browserOptions': { binary, args: [] },
  };
  let driver;
  try {
    driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
  } catch (error) {
    service.kill('SIGTERM');
    throw error;
  }
  return {
    driver,
    servicePid: service.pid,
    async close() {
      try {
        await Promise.race([driver.quit(), sleep(5000)]);
      } catch {
        // The window may already be gone.
      }
      service.kill('SIGTERM');
    },
  };
}

export async function waitForId(driver, id, ms = 10000) {
  return driver.wait(until.elementLocated(By.id(id)), ms);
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

// The page content's origin on the X screen, for real pointer input.
export function viewportOnScreen(session) {
  const pid = programPid(session.servicePid);
  const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(pid)]).toString().trim().split('\n');
  const geometry = execFileSync('xdotool', ['getwindowgeometry', '--shell', ids[ids.length - 1]]).toString();
  const x = Number(/X=(\d+)/.exec(geometry)[1]);
  const y = Number(/Y=(\d+)/.exec(geometry)[1]);
  return { x, y };
}

export function xdotool(...args) {
  execFileSync('xdotool', args.map(String));
}
