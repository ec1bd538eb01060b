// The catalogue page in a real browser: Debian's Chromium, headless, driven by puppeteer-core.
// usage: node catalogue_page_test.mjs WORKDIR SONGBIN_CSV
// WORKDIR holds, made by test_catalogue_page.sh: fixture.html and fixture.csv (the export of the
// same data file as CSV), edges.html/edges.csv, albums.html/albums.csv, chinook.html/chinook.csv,
// mid.html (3,475 records) and full.html (32,000 records). Writes screenshots of each sample
// (catalogue-page-NAME.png) and the times measured (times.txt) there.
// The test is a list of named parts, each on pages of its own: a part that stops (an element
// missing, a wait that times out) is one failure, and every part after it still runs.
// SECTIONS=REGEX runs only the parts whose names it matches (SECTIONS='^axe' for instance).
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import { pathToFileURL } from 'node:url';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const work = process.argv[2];
const songbinCsv = process.argv[3];
const failures = [];
function check(ok, what) {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
}
const chosen = process.env.SECTIONS ? new RegExp(process.env.SECTIONS) : null;
let opened = null;  // the pages the part running has opened, closed when it ends
let sectionsRun = 0;
async function section(name, body) {
  if (chosen && !chosen.test(name)) return;
  ++sectionsRun;
  opened = [];
  try {
    await body();
  } catch (error) {
    check(false, `${name}: stopped by ${String(error.message || error).split('\n')[0]}`);
  } finally {
    const pages = opened;
    opened = null;
    await Promise.all(pages.map((p) => p.close().catch(() => {})));
  }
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
  const m = /^\s*(-?)(\d*)(?:\.(\d*))?/.exec((value || '').replace(/[$,]/g, ''));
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
  opened?.push(page);
  await page.setJavaScriptEnabled(javaScript);
  page.dialogs = [];
  page.on('dialog', async (dialog) => { page.dialogs.push(dialog.message()); await dialog.dismiss(); });
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  // What the page's Content-Security-Policy refused, from before the page's first script.
  await page.evaluateOnNewDocument(() => {
    window.refused = [];
    document.addEventListener('securitypolicyviolation', (e) => window.refused.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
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
// The Value column's cells in the money form, blank ones as null.
const valueColumn = async (page) => (await page.evaluate(() => {
  const c = Array.from(document.querySelectorAll('#records thead th')).findIndex((th) => th.dataset.field === 'value');
  return Array.from(document.querySelectorAll('#records tbody:last-of-type tr:not(.none):not(.spacer)'), (r) => r.cells[c].textContent);
})).map((v) => (v === '' ? null : cents(v)));
// axe-core, run in the page: the violations of every rule, one line each.
const axeSource = fs.readFileSync(new URL('./node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
async function axe(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations
    .map((v) => `${v.id} (${v.impact}) at ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`));
}
// The contrast of two CSS colours, as WCAG reckons it.
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, bl] = css.match(/[\d.]+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [x, y] = [luminance(a), luminance(b)].sort((m, n) => n - m);
  return (x + 0.05) / (y + 0.05);
}
// An element's name as a screen reader reads it.
async function nameOf(page, selector) {
  const handle = await page.$(selector);
  const node = await page.accessibility.snapshot({ root: handle, interestingOnly: false });
  return node?.name;
}
// The table in the window, drawn.
const toTable = (page) => page.evaluate(() => new Promise((done) => {
  document.getElementById('records').scrollIntoView();
  requestAnimationFrame(() => requestAnimationFrame(done));
}));
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true };
const desktop = { width: 1280, height: 900 };
async function search(page, field, text) {
  await page.select('#search-field', field);
  await page.click('#search-text', { clickCount: 3 });
  await page.keyboard.press('Backspace');
  if (text) await page.type('#search-text', text);
}

const times = [];
const fixture = readCsv(path.join(work, 'fixture.csv'));
const edges = readCsv(path.join(work, 'edges.csv'));
const valueHeader = '#records thead th[data-field="value"] button';
const printedText = (pdf) => execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
try {
  // ---- a small fixture: every figure, the escaping, sorting and the search ----
  await section('fixture: figures and escaping', async () => {
    const page = await open('fixture.html');
    check(await rowCount(page) === fixture.length, `fixture: ${fixture.length} rows`);
    const all = expected(fixture, () => true);
    const now = await shown(page);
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
    // One money form: the table's Values read as the summary's total does.
    const moneyCells = await page.evaluate(() => Array.from(
      document.querySelectorAll('#records tbody:last-of-type tr:not(.spacer)'), (r) => r.cells[6].textContent));
    check(moneyCells.every((v, i) => (fixture[i].Value === '' ? v === '' : v === money(cents(fixture[i].Value)))),
      `fixture: every Value in the money form (${moneyCells.join(' ')})`);
  });

  // Sorting by Value both ways, numbers as numbers, a blank Value last both ways.
  await section('fixture: sorting', async () => {
    const page = await open('fixture.html');
    const values = fixture.map((r) => (r.Value === '' ? null : cents(r.Value))).filter((v) => v !== null);
    const blanks = fixture.filter((r) => r.Value === '').length;
    const ascending = [...values].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    await page.click(valueHeader);
    let got = await valueColumn(page);
    check(got.join() === [...ascending, ...Array(blanks).fill(null)].join(),
      `fixture: Value ascending, the blank last (${got.join(' ')})`);
    check(await page.$eval('#records thead th[data-field="value"]', (th) => th.getAttribute('aria-sort')) ===
      'ascending', 'fixture: aria-sort ascending on Value');
    await page.click(valueHeader);
    got = await valueColumn(page);
    check(got.join() === [...[...ascending].reverse(), ...Array(blanks).fill(null)].join(),
      `fixture: Value descending, the blank last (${got.join(' ')})`);
    check(await page.$$eval('#records thead th[aria-sort]', (ths) => ths.map((t) => t.dataset.field + ':' +
      t.getAttribute('aria-sort')).join()) === 'value:descending', 'fixture: only Value is marked sorted');
    check(page.url().endsWith('#sort=-value'), `fixture: the sort in the address (${page.url()})`);
    await page.click('#records thead th[data-field="year"] button');
    got = await column(page, 3);
    check(got.slice(0, 3).join() === '1957,1959,1965', `fixture: Release Year as numbers (${got.join(' ')})`);
  });

  // The search: typed, case-blind, with the count and the running total of the rows kept; the
  // sort the page opened with is kept with it in the address.
  await section('fixture: search', async () => {
    const page = await open('fixture.html', '#sort=year');
    for (const [field, text, heading] of [['style', 'JAZZ', 'Style'], ['artist', 'beatles', 'Artist'],
      ['title', 'blue', 'Title'], ['format', '12"', 'Format'], ['style', 'électr', 'Style']]) {
      await search(page, field, text);
      const want = expected(fixture, has(heading, text));
      const now = await shown(page);
      check(now.found === want.found && now.total === want.total && await rowCount(page) === want.found,
        `fixture: ${field} "${text}": ${want.found} ${want.total} (page: ${now.found} ${now.total})`);
    }
    check(page.url().endsWith('#style=%C3%A9lectr&sort=year'), `fixture: the search in the address (${page.url()})`);
    // A key at a time, narrower and wider, each key's rows against the rule read on its own:
    // the text occurs in the field and its blank fill to 60 characters ("blue " holds "Kind of
    // Blue"); an empty field never does.
    const padded = (v) => v.replace(/^ +/, '').toUpperCase() + ' '.repeat(Math.max(0, 60 - v.length));
    const anyHolds = (text) => (r) => ['Title', 'Artist', 'Release Year', 'Style', 'Format']
      .some((f) => r[f].trim() !== '' && padded(r[f]).includes(text.toUpperCase()));
    await search(page, 'any', '');
    let typed = '';
    const typedCounts = [];
    let typedRight = true;
    for (const key of [...'blue l', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'm', 'Backspace', 'u']) {
      await page.keyboard.press(key);
      typed = key === 'Backspace' ? typed.slice(0, -1) : typed + key;
      const want = expected(fixture, anyHolds(typed));
      const got = await shown(page);
      typedCounts.push(`"${typed}" ${got.found}`);
      if (got.found !== want.found || got.total !== want.total || await rowCount(page) !== want.found) typedRight = false;
    }
    check(typedRight, `fixture: typed a key at a time, the rows of each (${typedCounts.join(', ')})`);
    await search(page, 'any', 'massive');
    let now = await shown(page);
    check(now.found === 2 && now.total === '$1,307.99', `fixture: any "massive" (${now.found} ${now.total})`);
    await search(page, 'title', 'no such title');
    now = await shown(page);
    check(await rowCount(page) === 0 && now.found === 0 &&
      await page.$eval('#records tbody tr.none', (r) => r.textContent.length > 0), 'fixture: nothing found says so');
    check(page.dialogs.length === 0 && page.errors.length === 0,
      `fixture: nothing ran from the data (dialogs ${page.dialogs}, errors ${page.errors})`);
    check(page.requests.every((u) => u.startsWith('file:')), `fixture: no request leaves the file (${page.requests})`);
  });

  // The address, as a bookmark opens it: names without regard to case, every condition kept,
  // and the sort.
  for (const [fragment, test, sorted] of [
    ['#artist=coltrane', has('Artist', 'coltrane'), null],
    ['#Style=Jazz', has('Style', 'jazz'), null],
    ['#style=rock&ARTIST=beatles&sort=-value', (r) => has('Style', 'rock')(r) && has('Artist', 'beatles')(r), 'value:descending'],
    ['#style=jazz&artist=coltrane&title=blue', (r) => has('Style', 'jazz')(r) && has('Artist', 'coltrane')(r) &&
      has('Title', 'blue')(r), null]]) {
    await section(`address: ${fragment}`, async () => {
      const page = await open('fixture.html', fragment);
      const now = await shown(page);
      const want = expected(fixture, test);
      const marked = await page.$$eval('#records thead th[aria-sort]', (ths) => ths.map((t) => t.dataset.field + ':' +
        t.getAttribute('aria-sort')).join());
      check(now.found === want.found && now.total === want.total && await rowCount(page) === want.found &&
        marked === (sorted || 'record:ascending'), `fixture: ${fragment}: ${want.found} ${want.total} (${now.text}; ${marked})`);
      if (sorted) {
        const got = await valueColumn(page);
        check(got.every((v, i) => i === 0 || v === null || got[i - 1] >= v), `fixture: ${fragment} sorts (${got.join(' ')})`);
      }
    });
  }
  await section('address: in the search box, and a changed fragment', async () => {
    const page = await open('fixture.html', '#artist=coltrane');
    check(await page.$eval('#search-text', (i) => i.value) === 'coltrane' &&
      await page.$eval('#search-field', (s) => s.value) === 'artist', 'fixture: the address in the search box');
    await page.evaluate(() => { location.hash = 'style=trip+hop'; });
    await page.waitForFunction(() => document.getElementById('search-text').value === 'trip hop');
    const now = await shown(page);
    check(now.found === 2, `fixture: a changed fragment searches again (${now.text})`);
  });

  // Without JavaScript: the heading, summary, table and charts are all there.
  await section('no script', async () => {
    const page = await open('fixture.html', '', false);
    check(await rowCount(page) === fixture.length, 'no script: every row');
    check(await page.$eval('h1', (h) => h.textContent) === 'FIXTURE.DAT', 'no script: the heading');
    check(await page.$$eval('figure table.bars', (s) => s.length) === 3, 'no script: three charts');
    check(await page.$eval('#search', (f) => f.hidden), 'no script: no search form that cannot work');
    check(page.dialogs.length === 0, 'no script: nothing ran');
  });

  // ---- edges: the summary, the charts, the columns and the cut texts at every width ----
  // A figure on one line inside its card; each chart's labels and figures inside its card, and
  // nothing of a chart past its card's edge.
  const layout = (p) => p.evaluate(() => {
    const oneLine = (el) => {
      const range = document.createRange();
      range.selectNodeContents(el);
      const tops = new Set(Array.from(range.getClientRects(), (r) => Math.round(r.top)));
      return tops.size === 1 && el.scrollWidth <= el.clientWidth + 1;
    };
    const inside = (el, box) => { const r = el.getBoundingClientRect(), b = box.getBoundingClientRect();
      return r.left >= b.left - 0.5 && r.right <= b.right + 0.5; };
    return {
      figures: Array.from(document.querySelectorAll('.summary dd'), (dd) => oneLine(dd) ? '' : dd.textContent).filter(Boolean),
      outside: Array.from(document.querySelectorAll('.chart tbody th, .chart .num'), (el) =>
        inside(el, el.closest('.chart')) ? '' : el.textContent).filter(Boolean),
      overrun: Array.from(document.querySelectorAll('.chart'), (card) =>
        card.scrollWidth > card.clientWidth + 1 ? card.id : '').filter(Boolean),
      // Each label of a chart: its text, whether it stays in its cell, and whether it fits its
      // own box or that box cuts it with an ellipsis (with the script a label is a button).
      labels: Array.from(document.querySelectorAll('.chart tbody th'), (th) => {
        const el = th.querySelector('button') || th;
        const style = getComputedStyle(el);
        return { text: el.textContent, inCell: el === th || inside(el, th),
          cut: el.scrollWidth > el.clientWidth, ellipsis: style.overflowX !== 'visible' && style.textOverflow === 'ellipsis' };
      }),
      chartColumns: new Set(Array.from(document.querySelectorAll('.chart'), (c) => Math.round(c.getBoundingClientRect().left))).size,
      decades: Array.from(document.querySelectorAll('#decades tbody th'), (th) => th.textContent),
      // (With the script a label is a button that cuts its own text.)
      decadesCut: Array.from(document.querySelectorAll('#decades tbody th'), (th) => th.querySelector('button') || th)
        .map((el) => (el.scrollWidth > el.clientWidth ? el.textContent : '')).filter(Boolean),
      labelSizes: Array.from(document.querySelectorAll('.chart tbody th'), (th) => getComputedStyle(th).fontSize),
      bodySize: getComputedStyle(document.body).fontSize,
      sideways: document.scrollingElement.scrollWidth - window.innerWidth,
      // The table's box clips it rather than scroll: a table wider than its box loses columns.
      tableOver: document.getElementById('records').getBoundingClientRect().width -
        document.querySelector('.table-wrap').clientWidth,
      mainWidth: document.querySelector('main').getBoundingClientRect().width,
    };
  });
  // The decades of the edges' years in time order, then the records without one.
  const edgeDecades = [...new Set(edges.map((r) => r['Release Year']).filter(Boolean).map(Number).sort((a, b) => a - b)
    .map((y) => `${Math.floor(y / 10) * 10}s`)), ...(edges.some((r) => !r['Release Year']) ? ['(no year)'] : [])];
  // Every label the edges' charts may show, each whole.
  const edgeLabels = new Set([...edgeDecades, 'other', '(none)',
    ...edges.flatMap((r) => [r.Style.trim(), r.Format.trim()]).filter(Boolean)]);
  for (const [what, view] of [['phone', phone], ['1280 px', desktop], ['1920 px', { width: 1920, height: 1080 }]]) {
    await section(`edges: ${what}`, async () => {
      const page = await open('edges.html');
      await page.setViewport(view);
      const seen = await layout(page);
      check(seen.figures.length === 0, `edges, ${what}: figures on one line (broken: ${seen.figures})`);
      check(seen.outside.length === 0 && seen.overrun.length === 0,
        `edges, ${what}: chart texts inside their cards (outside: ${seen.outside}; overrun: ${seen.overrun})`);
      const badLabels = seen.labels.filter((l) => !edgeLabels.has(l.text) || !l.inCell || (l.cut && !l.ellipsis));
      check(seen.labels.length > 0 && badLabels.length === 0,
        `edges, ${what}: chart labels whole, each in its cell or cut to its width (not so: ${badLabels.map((l) => l.text)})`);
      check(seen.decades.join() === edgeDecades.join() && seen.decadesCut.length === 0,
        `edges, ${what}: ${edgeDecades.length} decades with their labels whole (${seen.decades}; cut: ${seen.decadesCut})`);
      check(seen.sideways <= 0 && seen.tableOver <= 1,
        `edges, ${what}: no sideways scroll (${seen.sideways} px), the table inside its box (${seen.tableOver} px over)`);
      check(new Set(seen.labelSizes).size === 1 && parseFloat(seen.labelSizes[0]) >= 13,
        `edges, ${what}: chart labels at one readable size (${[...new Set(seen.labelSizes)]}, the page's ${seen.bodySize})`);
      await toTable(page);
      if (view === phone) {
        check(seen.chartColumns === 1, `edges, phone: the charts one above another (${seen.chartColumns} columns)`);
        check(await page.$eval('#records tbody:last-of-type tr:not(.spacer)', (tr) => getComputedStyle(tr).display) === 'block',
          'edges, phone: each record a block');
      }
      if (view.width === 1920) check(seen.mainWidth > 1700, `edges, 1920 px: the page uses the width (${seen.mainWidth} px)`);
      // Every cut cell shows its whole text on hover (its title) and on focus or a tap.
      const cut = await page.evaluate(() => Array.from(document.querySelectorAll('#records tbody:last-of-type td'))
        .filter((td) => td.scrollWidth > td.clientWidth)
        .map((td) => ({ text: td.textContent, title: td.title, focusable: td.tabIndex === 0 })));
      check(cut.length > 0 && cut.every((c) => c.title === c.text && c.focusable),
        `edges, ${what}: ${cut.length} cut cells, each with its whole text (${cut.filter((c) => c.title !== c.text).map((c) => c.text)})`);
      if (view === phone) await page.tap('#records tbody:last-of-type td.cut');
      else await page.focus('#records tbody:last-of-type td.cut');
      const popup = await page.evaluate(() => {
        const whole = document.getElementById('whole-text');
        return { shown: !whole.hidden && whole.getBoundingClientRect().width > 0, text: whole.textContent,
          wanted: document.activeElement.textContent };
      });
      check(popup.shown && popup.text === popup.wanted, `edges, ${what}: a cut cell ${view === phone ? 'tapped' : 'focused'} shows "${popup.text}"`);
    });
  }
  await section('edges: a blank column', async () => {
    const page = await open('edges.html');
    check(!(await page.$$eval('#records thead th', (ths) => ths.map((t) => t.dataset.field))).includes('format') &&
      /left out of the table: Format\.$/.test(await page.$eval('#left-out', (p) => p.textContent)) &&
      !(await page.$$eval('#search-field option', (o) => o.map((x) => x.value))).includes('format'),
      'edges: the Format column, blank in every record, left out and said so');
  });
  // Blanks last both ways, whichever the column.
  for (const [field, heading] of [['value', 'Value'], ['year', 'Release Year'], ['artist', 'Artist'], ['style', 'Style']]) {
    await section(`edges: blanks last by ${heading}`, async () => {
      const page = await open('edges.html');
      for (const direction of ['ascending', 'descending']) {
        await page.click(`#records thead th[data-field="${field}"] button`);
        const c = await page.$$eval('#records thead th', (ths, f) => ths.findIndex((t) => t.dataset.field === f), field);
        const texts = await column(page, c);
        const blank = edges.filter((r) => r[heading].trim() === '').length;
        check(blank > 0 && texts.slice(-blank).every((t) => t.trim() === '') && texts.slice(0, -blank).every((t) => t.trim() !== ''),
          `edges: ${heading} ${direction}, its ${blank} blanks last (${texts.map((t) => t || '_').join('|')})`);
      }
    });
  }
  // Printed: one line a figure, the header's names apart, the charts at one size.
  await section('edges: printed', async () => {
    const page = await open('edges.html');
    await page.emulateMediaType('print');
    await page.setViewport({ width: 794, height: 1123 });
    const printed = await layout(page);
    const headerFit = await page.evaluate(() => {
      window.dispatchEvent(new Event('beforeprint'));
      return Array.from(document.querySelectorAll('#records thead th'), (th) => {
        const range = document.createRange();
        range.selectNodeContents(th);
        const text = range.getBoundingClientRect(), box = th.getBoundingClientRect();
        return text.left >= box.left && text.right <= box.right ? '' : th.textContent;
      }).filter(Boolean);
    });
    check(printed.figures.length === 0, `edges, printed: figures on one line (${printed.figures})`);
    check(new Set(printed.labelSizes).size === 1, `edges, printed: chart labels at one size (${[...new Set(printed.labelSizes)]})`);
    check(headerFit.length === 0, `edges, printed: header names inside their cells (${headerFit})`);
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await page.emulateMediaType(null);
  });

  // ---- accessibility: axe-core on every sample, light and dark, phone and desktop, with and
  // without a search, and without JavaScript; names, the sort said, the focus ring ----
  for (const [name, fragment] of [['fixture', '#style=jazz'], ['edges', '#artist=the&sort=-value&group=decade'],
    ['albums', '#style=jazz'], ['chinook', '#artist=iron+maiden']]) {
    for (const scheme of ['light', 'dark']) {
      for (const view of [phone, desktop]) {
        for (const address of ['', fragment]) {
          await section(`axe: ${name}${address}, ${scheme}, ${view.width} px`, async () => {
            const page = await open(`${name}.html`, address);
            await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
            await page.setViewport(view);
            await toTable(page);
            const violations = await axe(page);
            const refused = await page.evaluate(() => window.refused);
            check(violations.length === 0 && refused.length === 0,
              `axe: ${name}${address}, ${scheme}, ${view.width} px: no violation ${violations.join('; ')}, nothing refused ${refused}`);
          });
        }
      }
    }
  }
  for (const view of [phone, desktop]) {
    await section(`axe: albums without JavaScript, ${view.width} px`, async () => {
      const page = await open('albums.html', '', false);
      await page.setViewport(view);
      // The page's scripts ran not at all; axe's may run now.
      await page.setJavaScriptEnabled(true);
      const violations = await axe(page);
      check(violations.length === 0, `axe: albums without JavaScript, ${view.width} px: no violation ${violations.join('; ')}`);
    });
  }
  await section('names: the sort buttons', async () => {
    const page = await open('fixture.html');
    const headerNames = [];
    for (const field of ['record', 'title', 'artist', 'year', 'style', 'format', 'value'])
      headerNames.push(await nameOf(page, `#records thead th[data-field="${field}"] button`));
    check(headerNames.join() === 'Record,Title,Artist,Release Year,Style,Format,Value',
      `the sort buttons named by their columns alone (${headerNames.join()})`);
  });
  await section('names: a sort said', async () => {
    const page = await open('fixture.html');
    await page.click(valueHeader);
    check(/sorted by Value, ascending/.test(await page.$eval('#matches[role="status"]', (m) => m.textContent)),
      'a sort said in the status line');
  });
  await section('names: the text box', async () => {
    const page = await open('fixture.html');
    check(await nameOf(page, '#search-text') === 'Text to find in any field', 'the text box named for what it searches');
    await page.select('#search-field', 'style');
    check(await nameOf(page, '#search-text') === 'Text to find in Style', 'the text box named again for the field chosen');
  });
  for (const scheme of ['light', 'dark']) {
    await section(`focus ring: ${scheme}`, async () => {
      const page = await open('fixture.html');
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await page.click('#search-text');
      const rings = [];
      for (let i = 0; i < 4; ++i) {
        await page.keyboard.press('Tab');
        rings.push(await page.evaluate(() => {
          const el = document.activeElement, style = getComputedStyle(el);
          const root = getComputedStyle(document.documentElement);
          return { what: el.tagName + (el.textContent ? ' ' + el.textContent.slice(0, 12) : ''),
            visible: el.matches(':focus-visible') && style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
            ring: style.outlineColor, card: root.getPropertyValue('--card'), paper: root.getPropertyValue('--paper') };
        }));
      }
      const toRgb = (hex) => `rgb(${hex.trim().slice(1).match(/../g).map((h) => parseInt(h, 16)).join(',')})`;
      const weak = rings.filter((r) => !r.visible || contrast(r.ring, toRgb(r.card)) < 3 || contrast(r.ring, toRgb(r.paper)) < 3);
      check(weak.length === 0, `${scheme}: the focus ring at 3:1 at least on the cards and the page ` +
        `(${rings.map((r) => `${r.what}: ${contrast(r.ring, toRgb(r.card)).toFixed(2)}`).join(', ')})`);
    });
  }

  // ---- filters on several fields, ranges, a chart bar as a filter, groups, names without their
  // article, the rows kept as CSV, the Content-Security-Policy ----
  const inDecade = (decade) => (r) => { const y = /[12]\d{3}/.exec(r['Release Year']); return y && y[0].slice(0, 3) === decade.slice(0, 3); };
  const year = (r) => { const y = /(?<!\d)[12]\d{3}(?!\d)/.exec(r['Release Year']); return y ? Number(y[0]) : null; };
  const styleIs = (text) => (r) => r.Style.trim().toUpperCase() === text.toUpperCase();
  for (const [fragment, test] of [
    ['#style=jazz&decade=1950s', (r) => has('Style', 'jazz')(r) && inDecade('1950s')(r)],
    ['#year-from=1960&year-to=1969', (r) => year(r) !== null && year(r) >= 1960 && year(r) <= 1969],
    ['#value-from=10&value-to=25&format=lp', (r) => r.Value !== '' && cents(r.Value) >= 1000n && cents(r.Value) <= 2500n &&
      has('Format', 'lp')(r)],
    ['#style-is=jazz&artist=coltrane', (r) => styleIs('jazz')(r) && has('Artist', 'coltrane')(r)],
    ['#decade-is=(no year)', (r) => year(r) === null]]) {
    await section(`filters: ${fragment}`, async () => {
      const page = await open('fixture.html', fragment);
      const now = await shown(page);
      const want = expected(fixture, test);
      check(now.found === want.found && now.total === want.total && await rowCount(page) === want.found,
        `filters: ${fragment}: ${want.found} ${want.total} (page: ${now.text})`);
    });
  }
  // By mouse and by keyboard: a condition added, a range typed, a bar of a chart chosen.
  await section('filters: typed', async () => {
    const page = await open('fixture.html');
    await page.click('.search button.add');
    await page.select('#search-field-2', 'artist');
    await page.type('#search-field-2 ~ input', 'the');
    await page.type('#year-from', '1966');
    const now = await shown(page);
    const want = expected(fixture, (r) => has('Artist', 'the')(r) && year(r) >= 1966);
    check(now.found === want.found && now.total === want.total && page.url().endsWith('#artist=the&year-from=1966'),
      `filters typed: Artist holds "the", from 1966: ${want.found} ${want.total} (page: ${now.text}; ${page.url()})`);
    await page.click('.search .condition:nth-child(2) button.remove');
    await page.$eval('#year-from', (i) => { i.value = ''; i.dispatchEvent(new Event('input')); });
    check((await shown(page)).found === fixture.length && !page.url().includes('#'),
      `filters typed: every record again once removed (${page.url()})`);
  });
  await section('filters: a chart', async () => {
    const page = await open('fixture.html');
    const jazzBar = await page.$$eval('#styles tbody tr', (rows) => rows.map((r) => [r.cells[0].textContent, r.cells[1].textContent]));
    await page.click('#styles tbody tr:first-child th button');
    let now = await shown(page);
    let want = expected(fixture, styleIs(jazzBar[0][0]));
    check(now.found === want.found && now.total === want.total && String(now.found) === jazzBar[0][1] &&
      await page.$eval('#search-field', (s) => s.value) === 'style' && await page.$eval('#search-text', (i) => i.value) === jazzBar[0][0],
      `chart: a click on "${jazzBar[0][0]}" keeps its ${jazzBar[0][1]} records, ${want.total}, and shows it in the search (page: ${now.text})`);
    await page.focus('#decades tbody tr:nth-child(2) th button');
    await page.keyboard.press('Enter');
    now = await shown(page);
    want = expected(fixture, (r) => styleIs(jazzBar[0][0])(r) && inDecade('1960s')(r));
    check(now.found === want.found && now.total === want.total && /decade-is=1960s/.test(page.url()),
      `chart: Enter on 1960s adds the decade: ${want.found} ${want.total} (page: ${now.text}; ${page.url()})`);
    await page.click('#formats tbody tr:first-child th button');
    want = expected(fixture, (r) => styleIs(jazzBar[0][0])(r) && inDecade('1960s')(r) && r.Format.trim().toUpperCase() === 'LP');
    now = await shown(page);
    check(now.found === want.found && now.total === want.total, `chart: and a format: ${want.found} (page: ${now.text})`);
    check(await page.evaluate(() => window.refused).then((r) => r.length === 0) && page.errors.length === 0,
      'filters: nothing refused by the page\'s policy, no error');
  });

  // Groups: a heading a group with its count and value, folded by a click or Enter, printed.
  await section('groups', async () => {
    const page = await open('fixture.html', '#group=style');
    const heads = await page.$$eval('#records tr.group th', (ths) => ths.map((th) => th.textContent));
    const styles = new Map();
    for (const r of fixture) {
      const key = r.Style.trim().toUpperCase();
      if (!styles.has(key)) styles.set(key, { label: r.Style.trim() || '(none)', rows: [] });
      styles.get(key).rows.push(r);
    }
    const wanted = [...styles.values()].map((g) => { const e = expected(g.rows, () => true);
      return `${g.label} · ${e.found} ${e.found === 1 ? 'record' : 'records'} · ${e.total}`; });
    check(heads.length === styles.size && wanted.every((w) => heads.includes(w)),
      `groups: by style, each heading its count and value (${heads.join(' | ')})`);
    const folding = () => page.evaluate(() => ({
      rows: document.querySelectorAll('#records tbody:last-of-type tr:not(.spacer):not(.group)').length,
      expanded: document.querySelector('#records tr.group button').getAttribute('aria-expanded') }));
    await page.click('#records tr.group button');
    let fold = await folding();
    const firstGroup = styles.get(heads[0].split(' · ')[0].toUpperCase()) || styles.get('');
    check(fold.expanded === 'false' && fold.rows === fixture.length - firstGroup.rows.length &&
      (await shown(page)).found === fixture.length, `groups: the first folded by a click (${fold.rows} rows drawn)`);
    await page.focus('#records tr.group button');
    await page.keyboard.press('Enter');
    fold = await folding();
    check(fold.expanded === 'true' && fold.rows === fixture.length, `groups: opened again by Enter (${fold.rows} rows drawn)`);
    const groupPdf = path.join(work, 'fixture-groups.pdf');
    await page.pdf({ path: groupPdf, format: 'A4' });
    const groupText = printedText(groupPdf).replace(/\s+/g, ' ');
    check(wanted.every((w) => groupText.includes(w)), 'groups: printed with their headings');
  });

  // Names without their article: "The Beatles" under B.
  for (const [fragment, before] of [['#sort=artist&articles=ignore', true], ['#sort=artist', false]]) {
    await section(`sort: ${fragment}`, async () => {
      const page = await open('fixture.html', fragment);
      const artists = await column(page, 2);
      check((artists.indexOf('The Beatles') < artists.indexOf('Björk')) === before,
        `sort: ${fragment}: The Beatles ${before ? 'before' : 'after'} Björk (${artists.join(', ')})`);
    });
  }

  // The rows kept as CSV, in the order shown, taken back by songbin-csv import.
  for (const [name, fragment, records] of [['fixture', '#style=rock&sort=-value', fixture],
    ['edges', '#year-from=1900&sort=artist&articles=ignore', edges]]) {
    await section(`csv: ${name}${fragment}`, async () => {
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'songbin-downloads-'));
      try {
        const browserSession = await browser.target().createCDPSession();
        await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
        const page = await open(`${name}.html`, fragment);
        const numbers = (await column(page, 0)).map(Number);
        await page.click('#save-csv');
        const saved = path.join(downloads, `${name === 'fixture' ? 'FIXTURE' : 'EDGES'}-records.csv`);
        for (let i = 0; i < 100 && !fs.existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 50));
        const back = path.join(work, `${name}-back.DAT`);
        fs.rmSync(back, { force: true });
        execFileSync(songbinCsv, ['import', '--quiet', saved, back]);
        execFileSync(songbinCsv, ['export', '-o', `${back}.csv`, back]);
        const again = readCsv(`${back}.csv`);
        const byNumber = new Map(records.map((r, i) => [i + 1, r]));
        const fields = ['Title', 'Artist', 'Release Year', 'Style', 'Format', 'Value'];
        const same = again.length === numbers.length && again.every((r, i) => fields.every((f) => r[f] === byNumber.get(numbers[i])[f]));
        check(numbers.length > 1 && same, `csv: ${name}${fragment}: the ${numbers.length} rows shown, in their order, imported back field for field`);
        check(page.requests.every((u) => u.startsWith('file:') || u.startsWith('blob:')), `csv: no request but the page's own (${page.requests})`);
      } finally {
        fs.rmSync(downloads, { recursive: true, force: true });
      }
    });
  }

  // The policy: present, with the page's own scripts and style by hash; it holds against a
  // script or handler put in later, and the page works under it (every test here runs under it).
  await section('policy', async () => {
    const page = await open('fixture.html');
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
    await page.evaluate(() => {
      document.body.insertAdjacentHTML('beforeend', '<img src="x.png" onerror="window.ran = 1"><div style="color: red"></div>');
      const s = document.createElement('script');
      s.textContent = 'window.ran = 2';
      document.body.appendChild(s);
    });
    await new Promise((r) => setTimeout(r, 200));
    const refused = await page.evaluate(() => window.refused);
    check(/^default-src 'none'; style-src 'sha256-[^']+'; script-src 'sha256-[^']+' 'sha256-[^']+'/.test(policy) &&
      await page.evaluate(() => window.ran) === undefined &&
      ['script-src-elem', 'script-src-attr', 'img-src', 'style-src-attr'].every((d) => refused.some((r) => r.startsWith(d))),
      `policy: ${policy.slice(0, 40)}…; a later script, handler, image and style refused (${refused.join(', ')})`);
  });

  // ---- the sample collections ----
  const chinook = readCsv(path.join(work, 'chinook.csv'));
  for (const [name, field, text, heading] of [['albums', 'style', 'jazz', 'Style'],
    ['chinook', 'artist', 'iron maiden', 'Artist']]) {
    await section(`samples: ${name}`, async () => {
      const records = name === 'chinook' ? chinook : readCsv(path.join(work, `${name}.csv`));
      const page = await open(`${name}.html`);
      const whole = expected(records, () => true);
      let now = await shown(page);
      check(now.found === whole.found && now.total === whole.total,
        `${name}: ${whole.found} rows, ${whole.total} (page: ${now.found} ${now.total})`);
      if (records.some((r) => r.Value !== '')) {
        await page.click(valueHeader);
        await page.click(valueHeader);
        const top = (await valueColumn(page))[0];
        const most = records.reduce((m, r) => (cents(r.Value) > m ? cents(r.Value) : m), -(2n ** 62n));
        check(top === most, `${name}: Value descending starts with the largest (${top})`);
      }
      await search(page, field, text);
      const want = expected(records, has(heading, text));
      now = await shown(page);
      check(now.found === want.found && now.total === want.total,
        `${name}: ${field} "${text}": ${want.found} ${want.total} (page: ${now.found} ${now.total})`);
    });
  }
  // Rows far from the first window, drawn after the page has read its rows and let their written
  // elements go: each cell as the export has it (the Value in the money form).
  await section('samples: rows drawn again from their texts', async () => {
    const page = await open('chinook.html');
    await search(page, 'any', 'zz');  // the rows read for the search
    await search(page, 'any', '');
    await page.click('#records thead th[data-field="record"] button');  // last record first
    const drawn = await page.evaluate(() => {
      const fields = Array.from(document.querySelectorAll('#records thead th'), (th) => th.dataset.field);
      return Array.from(document.querySelectorAll('#records tbody:last-of-type tr:not(.spacer)'), (tr) =>
        Object.fromEntries(fields.map((f, c) => [f, tr.cells[c].textContent])));
    });
    const names = { title: 'Title', artist: 'Artist', year: 'Release Year', style: 'Style', format: 'Format' };
    const wrong = drawn.filter((row) => {
      const record = chinook[Number(row.record) - 1];
      return !record || Object.entries(row).some(([f, text]) => f !== 'record' &&
        text !== (f === 'value' ? (record.Value === '' ? '' : money(cents(record.Value))) : record[names[f]]));
    });
    check(drawn.length > 20 && Number(drawn[0].record) === chinook.length && wrong.length === 0,
      `chinook: the last ${drawn.length} rows drawn again, each cell as exported (wrong: ${wrong.map((r) => r.record)})`);
  });
  // Printed: A4 pages, the search said, the header row on each page, no search form.
  await section('printed: a search', async () => {
    const page = await open('chinook.html');
    await search(page, 'artist', 'iron maiden');
    const pdf = path.join(work, 'chinook-search.pdf');
    await page.pdf({ path: pdf, format: 'A4' });
    const text = printedText(pdf).replace(/\s+/g, ' ');
    check(text.includes('Artist holds “iron maiden”') && text.includes('whole collection'),
      'printed: a search says which, and that the summary and charts are the collection\'s');
  });
  await section('printed: the whole collection', async () => {
    const page = await open('chinook.html');
    const pdf = path.join(work, 'chinook.pdf');
    await page.pdf({ path: pdf, format: 'A4' });
    const text = printedText(pdf);
    const pages = text.split('\f').filter((p) => p.trim() !== '');
    const headed = pages.filter((p) => /Record\s+Title\s+Artist\s+Style\s+Format\s+Value/.test(p));
    const firstTable = pages.findIndex((p) => /Record\s+Title\s+Artist/.test(p));
    check(pages.length > 3 && headed.length === pages.length - firstTable,
      `printed: the header row on each of the ${pages.length - firstTable} pages of the table (${headed.length})`);
    // (A header that wraps leaves "Release" on the line above, "Year" on the header's line.)
    const headerLines = text.split('\n').filter((l) => /^\s*Record\s+Title\s+Artist/.test(l));
    check(headerLines.length > 0 && !headerLines.some((l) => /Year/.test(l)),
      `printed: no column blank in every record (${headerLines[0]})`);
    // Short titles print on one line: every one of them is there.
    const short = chinook.filter((r) => r.Title.length <= 12).map((r) => r.Title);
    const missing = short.filter((t) => !text.includes(t));
    check(short.length > 20 && missing.length === 0 && !/Search\s+any field/.test(text),
      `printed: all ${short.length} short titles, no search form (missing: ${missing})`);
    check(await rowCount(page) < chinook.length, 'printed: the window drawn again after printing');
  });

  // ---- printing: linear, and back from it the table lays out only the rows drawn ----
  for (const name of ['mid', 'full']) {
    const rows = name === 'mid' ? 3475 : 32000;
    await section(`printing ${rows} rows`, async () => {
      const page = await open(`${name}.html`);
      const client = await page.createCDPSession();
      await page.emulateMediaType('print');
      const before = await page.evaluate(() => { const s = performance.now(); window.dispatchEvent(new Event('beforeprint'));
        void document.body.offsetHeight; return performance.now() - s; });
      // Traced from the screen's return: what the page lays out then, and after its afterprint.
      await client.send('Tracing.start', { categories: 'devtools.timeline', transferMode: 'ReturnAsStream' });
      await page.emulateMediaType(null);
      const after = await page.evaluate(() => new Promise((answer) => {
        const s = performance.now();
        window.dispatchEvent(new Event('afterprint'));
        requestAnimationFrame(() => setTimeout(() => answer(performance.now() - s), 0));
      }));
      const traced = new Promise((resolve) => client.once('Tracing.tracingComplete', resolve));
      await client.send('Tracing.end');
      const { stream } = await traced;
      let trace = '';
      for (;;) {
        const chunk = await client.send('IO.read', { handle: stream });
        trace += chunk.data;
        if (chunk.eof) break;
      }
      await client.send('IO.close', { handle: stream });
      const layouts = JSON.parse(trace).traceEvents.filter((e) => e.name === 'Layout' && e.args?.beginData);
      const most = Math.max(0, ...layouts.map((e) => e.args.beginData.dirtyObjects || 0));
      times.push(`print at ${rows} rows: ${before.toFixed(0)} ms to lay out every row, ${after.toFixed(0)} ms from the dialog's end to an answer`);
      console.log(times[times.length - 1]);
      check(most < 3000 && await rowCount(page) < 200,
        `printing ${rows} rows: going back lays out only the rows drawn (at most ${most} objects at once)`);
    });
  }

  // ---- 32,000 records: the time from a key to the rows and total on the screen ----
  await section('keystroke at 32,000 records', async () => {
    const page = await open('full.html');
    const load = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    times.push(`full: opened (load event) in ${load.toFixed(0)} ms`);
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
    const keyTimes = await page.evaluate(() => window.keyTimes);
    const sorted = [...keyTimes].sort((a, b) => a - b);
    const median = sorted[Math.floor(sorted.length / 2)], worst = sorted[sorted.length - 1];
    times.push(`keystroke at 32,000 records: median ${median.toFixed(1)} ms, worst ${worst.toFixed(1)} ms ` +
      `(each ${keyTimes.map((t) => t.toFixed(1)).join(' ')})`);
    console.log(times.slice(-2).join('\n'));
    check((await shown(page)).found === 32000, 'full: every record again after the text is gone');
  });

  // ---- screenshots to look at: the samples at 1280 px, light and dark, and on a phone ----
  await section('screenshots', async () => {
    for (const [name, view, scheme] of [['chinook', desktop, 'light'], ['albums', desktop, 'dark'],
      ['chinook', phone, 'light'], ['edges', { width: 1920, height: 1080 }, 'light']]) {
      const page = await open(`${name}.html`);
      await page.setViewport({ ...view, height: 1600 });
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.screenshot({ path: path.join(work, `catalogue-page-${name}-${view.width}-${scheme}.png`) });
      await page.close();
    }
  });
} finally {
  fs.writeFileSync(path.join(work, 'times.txt'), times.join('\n') + '\n');
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (chosen && sectionsRun === 0) {
  console.log(`no part of the test is named by SECTIONS=${process.env.SECTIONS}`);
  process.exit(1);
}
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
