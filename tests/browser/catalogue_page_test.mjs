// The catalogue page in a real browser: Debian's Chromium, headless, driven by puppeteer-core.
// usage: node catalogue_page_test.mjs WORKDIR
// WORKDIR holds, made by test_catalogue_page.sh: fixture.html and fixture.csv (the export of the
// same data file as CSV), albums.html/albums.csv, chinook.html/chinook.csv, full.html (32,000
// records). Writes catalogue-page-albums.png, catalogue-page-chinook.png and keystroke-ms.txt there.
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { pathToFileURL } from 'node:url';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const work = process.argv[2];
const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

// The export's CSV, read with its own small reader: the independent figures to check against.
function readCsv(file) {
  const text = fs.readFileSync(file, 'utf8');
  const rows = [];
  let row = [], field = '', quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const ch = text[i];
    if (quoted) {
      if (ch === '"' && text[i + 1] === '"') { field += '"'; ++i; }
      else if (ch === '"') quoted = false;
      else field += ch;
    } else if (ch === '"') quoted = true;
    else if (ch === ',') { row.push(field); field = ''; }
    else if (ch === '\n') { row.push(field); rows.push(row); row = []; field = ''; }
    else field += ch;
  }
  const [header, ...records] = rows;
  return records.map((r) => Object.fromEntries(header.map((name, i) => [name, r[i]])));
}
// Plain decimal values in cents, as every value of these files is written.
function cents(value) {
  const m = /^\s*(-?)(\d*)(?:\.(\d*))?/.exec(value || '');
  if (!m || (m[2] === '' && !m[3])) return 0n;
  const frac = ((m[3] || '') + '00').slice(0, 2);
  const rest = (m[3] || '').slice(2);
  let c = BigInt((m[2] || '0') + frac);
  if (rest !== '' && Number(rest[0]) >= 5) c += 1n;  // none of the fixtures has a half
  return m[1] === '-' ? -c : c;
}
function money(c) {
  const neg = c < 0n; const s = (neg ? -c : c).toString().padStart(3, '0');
  const whole = s.slice(0, -2).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  return `${neg ? '-' : ''}$${whole}.${s.slice(-2)}`;
}
function expected(records, test) {
  const kept = records.filter(test);
  return { found: kept.length, total: money(kept.reduce((sum, r) => sum + cents(r.Value), 0n)) };
}
const has = (field, text) => (r) => (r[field] || '').trim() !== '' &&
  r[field].replace(/^ +/, '').toUpperCase().includes(text.toUpperCase());

const chromium = process.env.CHROMIUM || 'chromium';
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'songbin-chromium-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
  defaultViewport: { width: 1280, height: 900 } });

async function open(name, fragment = '', javaScript = true) {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(javaScript);
  page.dialogs = [];
  page.on('dialog', async (dialog) => { page.dialogs.push(dialog.message()); await dialog.dismiss(); });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  await page.goto(pathToFileURL(path.join(work, name)).href + fragment, { waitUntil: 'load' });
  return page;
}
const shown = (page) => page.$eval('#matches', (m) => ({
  found: Number(m.dataset.found), total: m.dataset.total, text: m.textContent }));
// (page.evaluate: the handles $$eval makes of 32,000 rows are too many for the driver.)
const rowCount = (page) => page.evaluate(() =>
  document.querySelectorAll('#records tbody:last-of-type tr:not(.none):not(.spacer)').length);
const column = (page, c) => page.evaluate((c) => Array.from(
  document.querySelectorAll('#records tbody:last-of-type tr:not(.none):not(.spacer)'), (r) => r.cells[c].textContent), c);
async function search(page, field, text) {
  await page.select('#search-field', field);
  await page.click('#search-text', { clickCount: 3 });
  await page.keyboard.press('Backspace');
  if (text) await page.type('#search-text', text);
}

try {
  // ---- a small fixture: every figure, the escaping, sorting and the search ----
  const fixture = readCsv(path.join(work, 'fixture.csv'));
  let page = await open('fixture.html');
  check(await rowCount(page) === fixture.length, `fixture: ${fixture.length} rows`);
  const all = expected(fixture, () => true);
  let now = await shown(page);
  check(now.found === all.found && now.total === all.total,
    `fixture: count and total ${all.found} ${all.total} (page: ${now.found} ${now.total})`);
  const summaryTotal = await page.$eval('.summary .money dd', (d) => d.textContent);
  check(summaryTotal === all.total, `fixture: summary total ${summaryTotal}`);
  const script = fixture.find((r) => r.Title.includes('<script>'));
  const cells = await page.$$eval('#records tbody:last-of-type tr:not(.spacer)', (rows) =>
    rows.map((r) => [r.cells[1].textContent, r.cells[2].textContent]));
  check(cells.some(([t, a]) => t === script.Title && a === script.Artist),
    'fixture: the <script> title and the <img> artist show as text');
  check(await page.$$eval('#records tbody script, #records tbody img', (e) => e.length) === 0,
    'fixture: no element made from a field');

  // Sorting by Value both ways, numbers as numbers.
  const values = fixture.map((r) => cents(r.Value));
  const ascending = [...values].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  const valueHeader = '#records thead th:nth-child(7) button';
  await page.click(valueHeader);
  let got = (await column(page, 6)).map(cents);
  check(got.join() === ascending.join(), `fixture: Value ascending (${got.join(' ')})`);
  check(await page.$eval('#records thead th:nth-child(7)', (th) => th.getAttribute('aria-sort')) ===
    'ascending', 'fixture: aria-sort ascending on Value');
  await page.click(valueHeader);
  got = (await column(page, 6)).map(cents);
  check(got.join() === [...ascending].reverse().join(), `fixture: Value descending (${got.join(' ')})`);
  check(await page.$$eval('#records thead th[aria-sort]', (ths) => ths.map((t) => t.textContent + ':' +
    t.getAttribute('aria-sort')).join()) === 'Value:descending', 'fixture: only Value is marked sorted');
  await page.click('#records thead th:nth-child(4) button');
  got = await column(page, 3);
  check(got.slice(0, 3).join() === '1957,1959,1965', `fixture: Release Year as numbers (${got.join(' ')})`);

  // The search: typed, case-blind, with the count and the running total of the rows kept.
  for (const [field, text, heading] of [['style', 'JAZZ', 'Style'], ['artist', 'beatles', 'Artist'],
    ['title', 'blue', 'Title'], ['format', '12"', 'Format'], ['style', 'électr', 'Style']]) {
    await search(page, field, text);
    const want = expected(fixture, has(heading, text));
    now = await shown(page);
    check(now.found === want.found && now.total === want.total && await rowCount(page) === want.found,
      `fixture: ${field} "${text}": ${want.found} ${want.total} (page: ${now.found} ${now.total})`);
  }
  check(page.url().endsWith('#style=%C3%A9lectr'), `fixture: the search in the address (${page.url()})`);
  await search(page, 'any', 'massive');
  now = await shown(page);
  check(now.found === 2 && now.total === '$1,307.99', `fixture: any "massive" (${now.found} ${now.total})`);
  await search(page, 'title', 'no such title');
  check(await rowCount(page) === 0 && (await shown(page)).found === 0 &&
    await page.$eval('#records tbody tr.none', (r) => r.textContent.length > 0), 'fixture: nothing found says so');
  check(page.dialogs.length === 0 && page.errors.length === 0,
    `fixture: nothing ran from the data (dialogs ${page.dialogs}, errors ${page.errors})`);
  check(page.requests.every((u) => u.startsWith('file:')), `fixture: no request leaves the file (${page.requests})`);
  await page.close();

  // The search from the address, as a bookmark opens it.
  page = await open('fixture.html', '#artist=coltrane');
  now = await shown(page);
  const coltrane = expected(fixture, has('Artist', 'coltrane'));
  check(now.found === coltrane.found && now.total === coltrane.total &&
    await page.$eval('#search-text', (i) => i.value) === 'coltrane' &&
    await page.$eval('#search-field', (s) => s.value) === 'artist', `fixture: #artist=coltrane (${now.text})`);
  await page.evaluate(() => { location.hash = 'style=trip+hop'; });
  await page.waitForFunction(() => document.getElementById('search-text').value === 'trip hop');
  now = await shown(page);
  check(now.found === 2, `fixture: a changed fragment searches again (${now.text})`);
  await page.close();

  // Without JavaScript: the heading, summary, table and charts are all there.
  page = await open('fixture.html', '', false);
  check(await rowCount(page) === fixture.length, 'no script: every row');
  check(await page.$eval('h1', (h) => h.textContent) === 'FIXTURE.DAT', 'no script: the heading');
  check(await page.$$eval('figure svg', (s) => s.length) === 3, 'no script: three charts');
  check(await page.$eval('#search', (f) => f.hidden), 'no script: no search form that cannot work');
  check((await page.$$eval('svg title, svg desc', (t) => t.length)) >= 6, 'no script: charts with titles and descriptions');
  check(page.dialogs.length === 0, 'no script: nothing ran');
  await page.close();

  // ---- the sample collections ----
  for (const [name, field, text, heading] of [['albums', 'style', 'jazz', 'Style'],
    ['chinook', 'artist', 'iron maiden', 'Artist']]) {
    const records = readCsv(path.join(work, `${name}.csv`));
    page = await open(`${name}.html`);
    const whole = expected(records, () => true);
    now = await shown(page);
    check(now.found === whole.found && now.total === whole.total,
      `${name}: ${whole.found} rows, ${whole.total} (page: ${now.found} ${now.total})`);
    await page.click(valueHeader);
    await page.click(valueHeader);
    const top = (await column(page, 6)).slice(0, 1).map(cents)[0];
    const most = records.reduce((m, r) => (cents(r.Value) > m ? cents(r.Value) : m), -(2n ** 62n));
    check(top === most, `${name}: Value descending starts with the largest (${top})`);
    await search(page, field, text);
    const want = expected(records, has(heading, text));
    now = await shown(page);
    check(now.found === want.found && now.total === want.total,
      `${name}: ${field} "${text}": ${want.found} ${want.total} (page: ${now.found} ${now.total})`);
    if (name === 'chinook') {
      // Printed: A4 pages, every record, the header row on each page, no search form.
      await search(page, 'any', '');
      const pdf = path.join(work, 'chinook.pdf');
      await page.pdf({ path: pdf, format: 'A4' });
      const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
      const pages = text.split('\f').filter((p) => p.trim() !== '');
      const headed = pages.filter((p) => /Record\s+Title\s+Artist\s+Release Year\s+Style\s+Format\s+Value/.test(p));
      const firstTable = pages.findIndex((p) => /Record\s+Title\s+Artist/.test(p));
      check(pages.length > 3 && headed.length === pages.length - firstTable,
        `printed: the header row on each of the ${pages.length - firstTable} pages of the table (${headed.length})`);
      // Short titles print on one line: every one of them is there.
      const short = records.filter((r) => r.Title.length <= 12).map((r) => r.Title);
      const missing = short.filter((t) => !text.includes(t));
      check(short.length > 20 && missing.length === 0 && !/Search\s+any field/.test(text),
        `printed: all ${short.length} short titles, no search form (missing: ${missing})`);
      check(await page.evaluate(() => document.querySelectorAll('#records tbody:last-of-type tr:not(.spacer)').length) < records.length,
        'printed: the window drawn again after printing');
    }
    // A screenshot of each, as the page opens, to look at.
    await search(page, 'any', '');
    await page.click('#records thead th:nth-child(1) button');
    await page.setViewport({ width: 1280, height: 1600 });
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(work, `catalogue-page-${name}.png`) });
    await page.close();
  }

  // ---- 32,000 records: the time from a key to the rows and total on the screen ----
  page = await open('full.html');
  check((await shown(page)).found === 32000 && await rowCount(page) < 200,
    `full: 32,000 records, ${await rowCount(page)} rows drawn`);
  await page.evaluate(() => {
    window.keyTimes = [];
    document.getElementById('search-text').addEventListener('keydown', (event) => {
      const start = event.timeStamp;
      // After the frame that shows the new rows: the next task after the animation frame.
      requestAnimationFrame(() => setTimeout(() => window.keyTimes.push(performance.now() - start), 0));
    });
  });
  await page.select('#search-field', 'any');
  await page.focus('#search-text');
  // One key at a time, each after the one before is on the screen.
  const keys = [...'blue mo', ...Array(7).fill('Backspace')];
  for (let i = 0; i < keys.length; ++i) {
    await page.keyboard.press(keys[i]);
    await page.waitForFunction((n) => window.keyTimes.length >= n, {}, i + 1);
  }
  const times = await page.evaluate(() => window.keyTimes);
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)], worst = sorted[sorted.length - 1];
  fs.writeFileSync(path.join(work, 'keystroke-ms.txt'),
    `median ${median.toFixed(1)} worst ${worst.toFixed(1)} each ${times.map((t) => t.toFixed(1)).join(' ')}\n`);
  console.log(`keystroke at 32,000 records: median ${median.toFixed(1)} ms, worst ${worst.toFixed(1)} ms`);
  check((await shown(page)).found === 32000, 'full: every record again after the text is gone');
  await page.close();
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
