// The catalogue page's table: sorting by a click on a column's header, and the search that keeps
// the rows whose field holds a text, with their count and running money total. The search is
// kept in the address's fragment (#style=jazz), so that a view can be bookmarked and sent.
(function () {
  'use strict';
  try {
    start();
  } catch (error) {
    // Whatever stops the script, the page as written shows every row.
    document.documentElement.classList.remove('js');
    throw error;
  }

  function start() {
    var table = document.getElementById('records');
    var form = document.getElementById('search');
    if (!table || !form || !window.BigInt) throw new Error('the catalogue page needs a newer browser');
    // The rows as the page holds them (hidden while the script runs), and the part on show.
    var source = table.tBodies[0];
    var tbody = document.createElement('tbody');
    table.appendChild(tbody);
    var fieldBox = document.getElementById('search-field');
    var textBox = document.getElementById('search-text');
    var matches = document.getElementById('matches');
    var headers = Array.prototype.slice.call(table.tHead.rows[0].cells);
    var fold = JSON.parse(document.getElementById('upper-case').textContent);
    var foldPattern = new RegExp('[' + Object.keys(fold).join('') + ']', 'g');
    var FIELD_BYTES = 60;
    // The fragment's names for the searchable fields, in the table's column order (1 to 5).
    var FIELDS = ['title', 'artist', 'year', 'style', 'format'];
    var MAX = 9223372036854775807n, MIN = -9223372036854775808n;

    function upper(text) {
      return text.replace(foldPattern, function (ch) { return fold[ch]; });
    }

    // Each row once: its cells' texts as the search compares them (leading blanks dropped,
    // upper-cased), the blanks that fill each field to its 60 characters, and the sort keys.
    var rows = Array.prototype.map.call(source.rows, function (tr) {
      var cells = tr.cells;
      var keys = [], fill = [], sort = [];
      for (var c = 1; c <= 5; ++c) {
        var text = cells[c].textContent;
        var kept = text.replace(/^ +/, '');
        keys.push(upper(kept));
        fill.push(FIELD_BYTES - text.length);
        sort.push(kept);
      }
      return {
        tr: tr,
        number: Number(cells[0].textContent),
        money: BigInt(tr.getAttribute('data-m') || '0'),
        year: tr.hasAttribute('data-y') ? Number(tr.getAttribute('data-y')) : null,
        keys: keys, fill: fill, sort: sort
      };
    });


    // The search's rule: an empty field never matches; an empty text matches every field that is
    // not; otherwise the text must occur in the field, whose blank fill counts as its end.
    function fieldMatches(row, c, text) {
      var key = row.keys[c];
      if (key === '') return false;
      if (text === '' || key.indexOf(text) >= 0) return true;
      var trimmed = text.replace(/ +$/, '');
      return trimmed.length < text.length && key.endsWith(trimmed) &&
             row.fill[c] >= text.length - trimmed.length;
    }

    function matcher(field, text) {
      var wanted = upper(text);
      var c = FIELDS.indexOf(field);
      if (c >= 0) return function (row) { return fieldMatches(row, c, wanted); };
      if (wanted === '') return function () { return true; };
      return function (row) {
        for (var i = 0; i < 5; ++i) if (fieldMatches(row, i, wanted)) return true;
        return false;
      };
    }

    function money(units) {
      var negative = units < 0n;
      var size = negative ? -units : units;
      var cents = size / 100n + (size % 100n >= 50n ? 1n : 0n);
      var digits = cents.toString().padStart(3, '0');
      var whole = digits.slice(0, -2), grouped = '';
      for (var i = 0; i < whole.length; ++i) {
        if (i > 0 && (whole.length - i) % 3 === 0) grouped += ',';
        grouped += whole[i];
      }
      var text = (negative && cents !== 0n ? '-' : '') + '$' + grouped + '.' + digits.slice(-2);
      return text.length > 18 ? '%' + text : text;
    }

    function count(n) { return n.toLocaleString('en-US'); }

    // Sorting: an order of all rows a column and direction, made when first asked for.
    var collator = new Intl.Collator(undefined, { sensitivity: 'base', numeric: true });
    var orders = {};
    function compareBy(column) {
      if (column === 0) return function (a, b) { return a.number - b.number; };
      if (column === 6) return function (a, b) { return a.money < b.money ? -1 : a.money > b.money ? 1 : 0; };
      if (column === 3) return function (a, b) {
        if (a.year === b.year) return collator.compare(a.sort[2], b.sort[2]);
        if (a.year === null) return 1;
        if (b.year === null) return -1;
        return a.year - b.year;
      };
      return function (a, b) {
        var x = a.sort[column - 1], y = b.sort[column - 1];
        if ((x === '') !== (y === '')) return x === '' ? 1 : -1;
        return collator.compare(x, y);
      };
    }
    function orderOf(column, descending) {
      var name = column + (descending ? 'd' : 'a');
      if (!orders[name]) {
        var compare = compareBy(column), sign = descending ? -1 : 1;
        orders[name] = rows.slice().sort(function (a, b) {
          return sign * compare(a, b) || a.number - b.number;
        });
      }
      return orders[name];
    }

    var sortColumn = 0, sortDescending = false;
    var empty = document.createElement('tr');
    empty.className = 'none';
    empty.innerHTML = '<td colspan="7">No record holds this text.</td>';

    // The rows on show, in their order. Only those near the window are in the table, between two
    // spacers as tall as the rows above and below them, so that a key costs the same at 32,000
    // records as at 10; every row is one line high (a cut text shows whole on hover).
    var shownRows = [];
    var rowHeight = 0, drawnFrom = -1, drawnTo = -1, whole = false;
    function spacer() {
      var tr = document.createElement('tr'), td = document.createElement('td');
      tr.className = 'spacer';
      tr.setAttribute('aria-hidden', 'true');
      td.colSpan = 7;
      tr.appendChild(td);
      return tr;
    }
    var above = spacer(), below = spacer();
    var EXTRA = 20;  // rows drawn beyond each edge of the window

    function prepare(row, index) {
      if (!row.titled) {
        for (var c = 1; c < 7; ++c) {
          var cell = row.tr.cells[c];
          if (cell.textContent.length > 24) cell.title = cell.textContent;
        }
        row.titled = true;
      }
      row.tr.className = index % 2 ? 'alt' : '';
      return row.tr;
    }

    function draw(force, measured) {
      var n = shownRows.length, from = 0, to = n;
      if (!whole) {
        var size = rowHeight || 30;
        var top = -tbody.getBoundingClientRect().top;
        from = Math.max(0, Math.min(n, Math.floor(top / size) - EXTRA));
        to = Math.max(from, Math.min(n, Math.ceil((top + window.innerHeight) / size) + EXTRA));
      }
      if (!force && from === drawnFrom && to === drawnTo) return;
      drawnFrom = from;
      drawnTo = to;
      var rowsNow = document.createDocumentFragment();
      rowsNow.appendChild(above);
      for (var i = from; i < to; ++i) rowsNow.appendChild(prepare(shownRows[i], i));
      if (n === 0) rowsNow.appendChild(empty);
      rowsNow.appendChild(below);
      tbody.textContent = '';
      tbody.appendChild(rowsNow);
      if (to > from && !whole && !measured) {
        var height = (below.getBoundingClientRect().top - above.getBoundingClientRect().bottom) / (to - from);
        if (Math.abs(height - rowHeight) > 0.01) {
          rowHeight = height;
          return draw(true, true);
        }
      }
      above.firstChild.style.height = whole ? '0' : from * rowHeight + 'px';
      below.firstChild.style.height = whole ? '0' : (n - to) * rowHeight + 'px';
    }

    var drawPending = false;
    function drawSoon() {
      if (drawPending) return;
      drawPending = true;
      requestAnimationFrame(function () { drawPending = false; draw(false); });
    }
    window.addEventListener('scroll', drawSoon, { passive: true });
    window.addEventListener('resize', function () { rowHeight = 0; draw(true); });
    // A printed page holds every row on show, each as tall as its texts.
    function printing(on) {
      plainHeaders(on);
      whole = on;
      table.classList.toggle('windowed', !on);
      rowHeight = 0;
      draw(true);
    }
    window.addEventListener('beforeprint', function () { printing(true); });
    window.addEventListener('afterprint', function () { printing(false); });

    function show() {
      var test = matcher(fieldBox.value, textBox.value);
      var found = 0, total = 0n;
      for (var i = 0; i < rows.length; ++i) {
        var row = rows[i];
        row.shown = test(row);
        if (row.shown) {
          ++found;
          total += row.money;
          if (total > MAX) total = MAX; else if (total < MIN) total = MIN;
        }
      }
      var order = orderOf(sortColumn, sortDescending);
      shownRows = [];
      for (var j = 0; j < order.length; ++j) if (order[j].shown) shownRows.push(order[j]);
      draw(true);
      matches.innerHTML = '';
      var strong = document.createElement('strong');
      strong.textContent = found === rows.length ? count(found) : count(found) + ' of ' + count(rows.length);
      matches.appendChild(strong);
      var totalText = money(total);
      matches.appendChild(document.createTextNode(
        (rows.length === 1 ? ' record' : ' records') + ' \u00b7 ' + totalText));
      matches.setAttribute('data-found', String(found));
      matches.setAttribute('data-total', totalText);
    }

    function sortBy(column) {
      sortDescending = column === sortColumn ? !sortDescending : false;
      sortColumn = column;
      headers.forEach(function (th, c) {
        if (c === sortColumn) th.setAttribute('aria-sort', sortDescending ? 'descending' : 'ascending');
        else th.removeAttribute('aria-sort');
      });
      show();
    }

    // Each header a button that sorts; printed, a header is its text (a page repeats the header
    // row only when it holds no form control).
    var buttons = headers.map(function (th, c) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = th.textContent;
      th.textContent = '';
      th.appendChild(button);
      button.addEventListener('click', function () { sortBy(c); });
      return button;
    });
    function plainHeaders(plain) {
      headers.forEach(function (th, c) {
        th.textContent = plain ? buttons[c].textContent : '';
        if (!plain) th.appendChild(buttons[c]);
      });
    }

    function fromFragment() {
      var params = new URLSearchParams(location.hash.replace(/^#/, ''));
      var field = 'any', text = '';
      params.forEach(function (value, name) {
        if (name === 'any' || FIELDS.indexOf(name) >= 0) { field = name; text = value; }
      });
      fieldBox.value = field;
      textBox.value = text;
      show();
    }

    function toFragment() {
      var text = textBox.value;
      var hash = text === '' && fieldBox.value === 'any' ? '' :
        '#' + new URLSearchParams([[fieldBox.value, text]]).toString();
      if (hash !== location.hash) {
        try { history.replaceState(null, '', hash || location.pathname + location.search); }
        catch (e) { /* an address that may not change: the view still filters */ }
      }
    }

    function searched() { show(); toFragment(); }
    textBox.addEventListener('input', searched);
    fieldBox.addEventListener('change', searched);
    form.addEventListener('submit', function (event) { event.preventDefault(); });
    window.addEventListener('hashchange', fromFragment);
    form.hidden = false;
    table.classList.add('windowed');
    fromFragment();
    source.remove();
  }
})();
