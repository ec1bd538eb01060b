import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox','--disable-gpu','--disable-background-networking'] });
for (const f of process.argv.slice(2)) {
  const page = await browser.newPage();
  await page.goto('file://' + f);
  await page.pdf({ path: '/tmp/x.pdf', format: 'A4' });
  const text = execFileSync('pdftotext', ['-layout', '/tmp/x.pdf', '-'], { encoding: 'utf8' });
  console.log(f, (text.match(/Record\s+Title/g) || []).length, text.split('\f').length);
  await page.close();
}
await browser.close();
