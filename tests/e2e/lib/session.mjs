// One WebDriver session on the real program: starts WebKitWebDriver on a free
// port with the automation variables of ours set (the program refuses to be
// driven otherwise) and the binary under test as its browser.
import { spawn, execFileSync } from 'node:child_process';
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

export async function startSession({ fixture = false } = {}) {
  if (!binary) throw new Error('TESSALOOM_E2E_BINARY is not set (run tests/e2e/run.sh)');
  const port = await freePort();
  const env = { ...process.env, TESSALOOM_AUTOMATION: '1' };
  if (fixture) env.TESSALOOM_E2E_FIXTURE = '1';
  else delete env.TESSALOOM_E2E_FIXTURE;
  const service = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
  await waitForPort(port);
  const capabilities = {
    browserName: 'tessaloom',
    'webkitgtk:browserOptions': { binary, args: [] },
  };
  const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build();
  return {
    driver,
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

// The page content's origin on the X screen, for real pointer input.
export function viewportOnScreen() {
  const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--name', 'Tessaloom']).toString().trim().split('\n');
  const geometry = execFileSync('xdotool', ['getwindowgeometry', '--shell', ids[ids.length - 1]]).toString();
  const x = Number(/X=(\d+)/.exec(geometry)[1]);
  const y = Number(/Y=(\d+)/.exec(geometry)[1]);
  return { x, y };
}

export function xdotool(...args) {
  execFileSync('xdotool', args.map(String));
}
