// The catalogue page's table: sorting by a click on a column's header, and the search that keeps
// the rows that meet every condition (a field that holds a text, or is it), with their count and
// running money total. The conditions and the sort are kept in the address's fragment
// (#style=jazz&artist=miles&sort=-value), so that a view can be bookmarked and sent.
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
    tbody.className = 'window';
    table.appendChild(tbody);
    var matches = document.getElementById('matches');
    var headers = Array.prototype.slice.call(table.tHead.rows[0].cells);
    // The table's columns by their fragment names: record, then the fields it holds.
    var columns = headers.map(function (th) { return th.getAttribute('data-field'); });
    var fold = JSON.parse(document.getElementById('upper-case').textContent);
    var foldPattern = new RegExp('[' + Object.keys(fold).join('') + ']', 'g');
    var FIELD_BYTES = 60;
    // The searchable fields, by their fragment names; a condition may also name the decade.
    var FIELDS = ['title', 'artist', 'year', 'style', 'format'];
    var NAMES = { any: 'any field', record: 'Record', title: 'Title', artist: 'Artist',
      year: 'Release Year', style: 'Style', format: 'Format', value: 'Value', decade: 'Decade' };
    var MAX = 9223372036854775807n, MIN = -9223372036854775808n;

    // The program's upper-casing: a to z, and the accented letters it knows.
    var PLAIN = /^[\x20-\x7e]*$/;
    function upper(text) {
      if (PLAIN.test(text)) return text.toUpperCase();
      return text.replace(foldPattern, function (ch) { return fold[ch]; });
    }
    var fieldColumns = FIELDS.map(function (field) { return columns.indexOf(field); });
    function decadeOf(year) { return year === null ? '(no year)' : Math.floor(year / 10) * 10 + 's'; }

    // Each row once: its fields' texts as the search compares them (leading blanks dropped,
    // upper-cased), the blanks that fill each field to its 60 characters, and the sort keys.
    var rows = Array.prototype.map.call(source.rows, function (tr) {
      var cells = tr.cells;
      var keys = {}, fill = {}, sort = {};
      for (var f = 0; f < FIELDS.length; ++f) {
        var c = fieldColumns[f];
        var text = c >= 0 ? cells[c].textContent : '';
        var kept = text.charAt(0) === ' ' ? text.replace(/^ +/, '') : text;
        keys[FIELDS[f]] = upper(kept);
        fill[FIELDS[f]] = FIELD_BYTES - text.length;
        sort[FIELDS[f]] = kept;
      }
      var year = tr.hasAttribute('data-y') ? Number(tr.getAttribute('data-y')) : null;
      keys.decade = decadeOf(year).toUpperCase();
      fill.decade = 0;
      return {
        tr: tr,
        number: Number(cells[0].textContent),
        money: tr.hasAttribute('data-m') ? BigInt(tr.getAttribute('data-m')) : null,
        year: year,
        keys: keys, fill: fill, sort: sort
      };
    });

    // The search's rule: an empty field never matches; an empty text matches every field that is
    // not; otherwise the text must occur in the field, whose blank fill counts as its end.
    function fieldHolds(row, field, text) {
      var key = row.keys[field];
      if (key === '') return false;
      if (text === '' || key.indexOf(text) >= 0) return true;
      var trimmed = text.replace(/ +$/, '');
      return trimmed.length < text.length && key.endsWith(trimmed) &&
             row.fill[field] >= text.length - trimmed.length;
    }

    // One condition as a test of a row: the field holds the text, or is it (case and the blanks
    // at its ends aside; an empty text is a blank field).
    function conditionTest(condition) {
      var wanted = upper(condition.text);
      var field = condition.field;
      if (condition.exact) {
        var whole = wanted.replace(/^ +| +$/g, '');
        if (field === 'any') return function (row) {
          return FIELDS.some(function (f) { return row.keys[f] === whole; });
        };
        return function (row) { return row.keys[field] === whole; };
      }
      if (field !== 'any') return function (row) { return fieldHolds(row, field, wanted); };
      if (wanted === '') return null;  // every record
      return function (row) {
        for (var i = 0; i < FIELDS.length; ++i) if (fieldHolds(row, FIELDS[i], wanted)) return true;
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

    // Sorting: an order of all rows a column and direction, made when first asked for. A blank
    // field goes last whichever the direction.
    var collator = new Intl.Collator(undefined, { sensitivity: 'base', numeric: true });
    var orders = {};
    function blankOf(column) {
      if (column === 'record') return function () { return false; };
      if (column === 'value') return function (row) { return row.money === null; };
      return function (row) { return row.sort[column] === ''; };
    }
    function compareBy(column) {
      if (column === 'record') return function (a, b) { return a.number - b.number; };
      if (column === 'value') return function (a, b) { return a.money < b.money ? -1 : a.money > b.money ? 1 : 0; };
      if (column === 'year') return function (a, b) {
        // Years as numbers; a text without a year after every year.
        if (a.year === b.year) return collator.compare(a.sort.year, b.sort.year);
        if (a.year === null) return 1;
        if (b.year === null) return -1;
        return a.year - b.year;
      };
      return function (a, b) { return collator.compare(a.sort[column], b.sort[column]); };
    }
    function orderOf(column, descending) {
      var name = column + (descending ? '-d' : '-a');
      if (!orders[name]) {
        var compare = compareBy(column), blank = blankOf(column), sign = descending ? -1 : 1;
        orders[name] = rows.slice().sort(function (a, b) {
          var x = blank(a), y = blank(b);
          if (x !== y) return x ? 1 : -1;
          return (x ? 0 : sign * compare(a, b)) || a.number - b.number;
        });
      }
      return orders[name];
    }

    var sortColumn = 'record', sortDescending = false;
    var empty = document.createElement('tr');
    empty.className = 'none';
    var emptyCell = document.createElement('td');
    emptyCell.colSpan = columns.length;
    emptyCell.textContent = 'No record meets the search.';
    empty.appendChild(emptyCell);

    // The rows on show, in their order. Only those near the window are in the table, between two
    // spacers as tall as the rows above and below them, so that a key costs the same at 32,000
    // records as at 10; every row is one line high (a cut text shows whole on hover or focus).
    var shownRows = [];
    var rowHeight = 30, measured = false, drawnFrom = -1, drawnTo = -1;
    function spacer() {
      var tr = document.createElement('tr'), td = document.createElement('td');
      tr.className = 'spacer';
      tr.setAttribute('aria-hidden', 'true');
      td.colSpan = columns.length;
      tr.appendChild(td);
      return tr;
    }
    var above = spacer(), below = spacer();
    var EXTRA = 20;  // rows drawn beyond each edge of the window

    // The rows from..to for a window whose top is `top` pixels below the table's first row.
    function range(top) {
      var n = shownRows.length;
      var from = Math.max(0, Math.min(n, Math.floor(top / rowHeight) - EXTRA));
      var to = Math.max(from, Math.min(n, Math.ceil((top + window.innerHeight) / rowHeight) + EXTRA));
      return [from, to];
    }
    function tableTop() { return -tbody.getBoundingClientRect().top; }

    // Puts rows from..to in the table; nothing here reads the layout.
    function place(from, to) {
      var n = shownRows.length;
      drawnFrom = from;
      drawnTo = to;
      var rowsNow = document.createDocumentFragment();
      rowsNow.appendChild(above);
      for (var i = from; i < to; ++i) {
        var tr = shownRows[i].tr;
        tr.className = i % 2 ? 'alt' : '';
        rowsNow.appendChild(tr);
      }
      if (n === 0) rowsNow.appendChild(empty);
      rowsNow.appendChild(below);
      tbody.textContent = '';
      tbody.appendChild(rowsNow);
      above.firstChild.style.height = from * rowHeight + 'px';
      below.firstChild.style.height = (n - to) * rowHeight + 'px';
    }

    function draw(force) {
      if (printed) return;
      var span = range(tableTop());
      if (!force && span[0] === drawnFrom && span[1] === drawnTo) return;
      place(span[0], span[1]);
      if (!measured && span[1] > span[0]) {
        measured = true;
        var height = (below.getBoundingClientRect().top - above.getBoundingClientRect().bottom) /
                     (span[1] - span[0]);
        if (Math.abs(height - rowHeight) > 0.01) {
          rowHeight = height;
          return draw(true);
        }
      }
      markCut();
    }

    // A cell whose text is cut shows it whole on hover (its title) and on focus or a tap.
    function markCut() {
      var cells = [];
      for (var i = drawnFrom; i < drawnTo; ++i) {
        var tr = shownRows[i].tr;
        for (var c = 1; c < tr.cells.length; ++c) cells.push(tr.cells[c]);
      }
      var cut = cells.map(function (td) { return td.scrollWidth > td.clientWidth; });
      cells.forEach(function (td, k) {
        if (cut[k] === td.classList.contains('cut')) return;
        td.classList.toggle('cut', cut[k]);
        if (cut[k]) {
          td.title = td.textContent;
          td.tabIndex = 0;
        } else {
          td.removeAttribute('title');
          td.removeAttribute('tabindex');
        }
      });
    }
    var wholeText = document.createElement('div');
    wholeText.className = 'whole-text';
    wholeText.id = 'whole-text';
    wholeText.hidden = true;
    wholeText.setAttribute('aria-hidden', 'true');
    document.body.appendChild(wholeText);
    tbody.addEventListener('focusin', function (event) {
      var td = event.target;
      if (!td.classList || !td.classList.contains('cut')) return;
      var box = td.getBoundingClientRect();
      wholeText.textContent = td.textContent;
      wholeText.hidden = false;
      wholeText.style.left = Math.max(4, Math.min(box.left, window.innerWidth - wholeText.offsetWidth - 4)) +
                             window.scrollX + 'px';
      wholeText.style.top = box.bottom + window.scrollY + 2 + 'px';
    });
    tbody.addEventListener('focusout', function () { wholeText.hidden = true; });
    document.addEventListener('keydown', function (event) {
      if (event.key === 'Escape') wholeText.hidden = true;
    });

    var drawPending = false;
    function drawSoon() {
      if (drawPending) return;
      drawPending = true;
      requestAnimationFrame(function () { drawPending = false; draw(false); });
    }
    window.addEventListener('scroll', drawSoon, { passive: true });
    window.addEventListener('resize', function () { measured = false; draw(true); });

    // A printed page holds every row on show, each as tall as its texts, in a body of the table
    // that only print lays out; its headers are plain text (a page repeats the header row only
    // when it holds no form control). Going back, the rows of the window are put back before
    // anything is laid out, and the screen never lays out the printed rows.
    var printed = null, printTop = 0;
    function printing(on) {
      if (on === (printed !== null)) return;
      wholeText.hidden = true;
      plainHeaders(on);
      if (on) {
        printTop = tableTop();
        printed = document.createElement('tbody');
        printed.className = 'printed';
        var all = document.createDocumentFragment();
        for (var i = 0; i < shownRows.length; ++i) {
          shownRows[i].tr.className = '';
          all.appendChild(shownRows[i].tr);
        }
        if (shownRows.length === 0) all.appendChild(empty);
        printed.appendChild(all);
        table.appendChild(printed);
        return;
      }
      var span = range(printTop);
      place(span[0], span[1]);
      printed.remove();
      printed = null;
      measured = false;
      drawSoon();
    }
    window.addEventListener('beforeprint', function () { printing(true); });
    window.addEventListener('afterprint', function () { printing(false); });

    // The conditions of the search, each a row of the form: the first as the page wrote it, more
    // added by "Add a condition".
    var conditionRows = [];
    var firstRow = form.querySelector('.condition');
    var fieldOptions = document.getElementById('search-field').innerHTML;
    var addButton = document.createElement('button');
    addButton.type = 'button';
    addButton.className = 'add';
    addButton.textContent = 'Add a condition';
    var tools = document.createElement('div');
    tools.className = 'tools';
    tools.appendChild(addButton);
    form.appendChild(tools);

    function conditionRow(first) {
      var div = first ? firstRow : document.createElement('div');
      var number = conditionRows.length + 1;
      if (!first) {
        div.className = 'condition';
        var label = document.createElement('label');
        label.textContent = 'and';
        div.appendChild(label);
      }
      var fieldBox = first ? document.getElementById('search-field') : document.createElement('select');
      if (!first) {
        fieldBox.innerHTML = fieldOptions;
        fieldBox.id = 'search-field-' + number;
        div.querySelector('label').htmlFor = fieldBox.id;
        div.appendChild(fieldBox);
      }
      var kindBox = document.createElement('select');
      kindBox.setAttribute('aria-label', 'How the field meets the text');
      kindBox.innerHTML = '<option value="holds">holds</option><option value="is">is</option>';
      fieldBox.after(kindBox);
      var textBox = first ? document.getElementById('search-text') : document.createElement('input');
      if (!first) {
        textBox.type = 'search';
        textBox.autocomplete = 'off';
        textBox.spellcheck = false;
        div.appendChild(textBox);
        var remove = document.createElement('button');
        remove.type = 'button';
        remove.className = 'remove';
        remove.textContent = 'Remove';
        div.appendChild(remove);
        remove.addEventListener('click', function () {
          conditionRows.splice(conditionRows.indexOf(entry), 1);
          div.remove();
          searched();
          addButton.focus();
        });
        tools.before(div);
      }
      var entry = { div: div, field: fieldBox, kind: kindBox, text: textBox };
      function named() {
        var name = NAMES[fieldBox.value] || fieldBox.value;
        textBox.setAttribute('aria-label', (kindBox.value === 'is' ? 'Text the ' : 'Text to find in ') +
          (fieldBox.value === 'any' ? 'any field' : name) + (kindBox.value === 'is' ? ' is' : ''));
      }
      entry.named = named;
      textBox.addEventListener('input', searched);
      fieldBox.addEventListener('change', function () { named(); searched(); });
      kindBox.addEventListener('change', function () { named(); searched(); });
      conditionRows.push(entry);
      return entry;
    }
    conditionRow(true);
    addButton.addEventListener('click', function () {
      var entry = conditionRow(false);
      entry.named();
      entry.field.focus();
    });

    function conditions() {
      return conditionRows.map(function (entry) {
        return { field: entry.field.value, exact: entry.kind.value === 'is', text: entry.text.value };
      });
    }
    function setConditions(list) {
      while (conditionRows.length > 1) conditionRows.pop().div.remove();
      if (list.length === 0) list = [{ field: 'any', exact: false, text: '' }];
      list.forEach(function (condition, i) {
        var entry = i === 0 ? conditionRows[0] : conditionRow(false);
        entry.field.value = condition.field;
        if (entry.field.value !== condition.field) entry.field.value = 'any';
        entry.kind.value = condition.exact ? 'is' : 'holds';
        entry.text.value = condition.text;
        entry.named();
      });
    }
    // What a condition says, for the printed page: Style holds "jazz".
    function described(condition) {
      return (condition.field === 'any' ? 'any field' : NAMES[condition.field]) +
        (condition.exact ? ' is ' : ' holds ') + '\u201c' + condition.text + '\u201d';
    }
    var printedSearch = document.createElement('p');
    printedSearch.className = 'print-only';
    printedSearch.id = 'printed-search';
    matches.after(printedSearch);

    function show() {
      var list = conditions();
      var tests = list.map(conditionTest).filter(Boolean);
      var found = 0, total = 0n;
      for (var i = 0; i < rows.length; ++i) {
        var row = rows[i], kept = true;
        for (var t = 0; t < tests.length && kept; ++t) kept = tests[t](row);
        row.shown = kept;
        if (kept) {
          ++found;
          if (row.money !== null) {
            total += row.money;
            if (total > MAX) total = MAX; else if (total < MIN) total = MIN;
          }
        }
      }
      var order = orderOf(sortColumn, sortDescending);
      shownRows = [];
      for (var j = 0; j < order.length; ++j) if (order[j].shown) shownRows.push(order[j]);
      draw(true);
      var totalText = money(total);
      var some = found === rows.length ? count(found) : count(found) + ' of ' + count(rows.length);
      var records = rows.length === 1 ? ' record' : ' records';
      matches.textContent = '';
      var strong = document.createElement('strong');
      strong.textContent = some;
      matches.appendChild(strong);
      matches.appendChild(document.createTextNode(records + ' \u00b7 ' + totalText +
        (sortColumn === 'record' && !sortDescending ? '' : ' \u00b7 sorted by ' + NAMES[sortColumn] +
          (sortDescending ? ', descending' : ', ascending'))));
      matches.setAttribute('data-found', String(found));
      matches.setAttribute('data-total', totalText);
      var said = list.filter(function (c) { return !(c.field === 'any' && !c.exact && c.text === ''); });
      printedSearch.textContent = said.length === 0 ? '' :
        'Printed: the records where ' + said.map(described).join(' and ') + ', ' + some + records +
        ', ' + totalText + '. The summary and the charts above are those of the whole collection.';
    }

    function sortBy(column, descending) {
      sortDescending = descending;
      sortColumn = column;
      headers.forEach(function (th, c) {
        var sorted = columns[c] === sortColumn;
        if (sorted) th.setAttribute('aria-sort', sortDescending ? 'descending' : 'ascending');
        else th.removeAttribute('aria-sort');
        arrows[c].textContent = !sorted ? '\u2195' : sortDescending ? '\u25BC' : '\u25B2';
      });
    }

    // Each header a button that sorts (its arrow hidden from its name: aria-sort says it);
    // printed, a header is its text.
    var arrows = [];
    var buttons = headers.map(function (th, c) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = th.textContent;
      var arrow = document.createElement('span');
      arrow.className = 'arrow';
      arrow.setAttribute('aria-hidden', 'true');
      button.appendChild(arrow);
      arrows.push(arrow);
      th.textContent = '';
      th.appendChild(button);
      button.addEventListener('click', function () {
        sortBy(columns[c], columns[c] === sortColumn ? !sortDescending : false);
        searched();
      });
      return button;
    });
    function plainHeaders(plain) {
      headers.forEach(function (th, c) {
        th.textContent = plain ? NAMES[columns[c]] : '';
        if (!plain) th.appendChild(buttons[c]);
      });
    }

    // The fragment: a condition a pair (style=jazz holds, style-is=jazz is), names without regard
    // to case, and sort=value or sort=-value.
    function fromFragment() {
      var params = new URLSearchParams(location.hash.replace(/^#/, ''));
      var list = [], column = 'record', descending = false;
      params.forEach(function (value, name) {
        name = name.toLowerCase();
        var exact = /-is$/.test(name);
        var field = exact ? name.slice(0, -3) : name;
        if (field === 'any' || field === 'decade' || FIELDS.indexOf(field) >= 0) {
          list.push({ field: field, exact: exact, text: value });
        } else if (name === 'sort') {
          var wanted = value.toLowerCase().replace(/^-/, '');
          if (columns.indexOf(wanted) >= 0) {
            column = wanted;
            descending = value.charAt(0) === '-';
          }
        }
      });
      setConditions(list);
      sortBy(column, descending);
      show();
    }

    function toFragment() {
      var pairs = [];
      conditions().forEach(function (c) {
        if (!(c.field === 'any' && !c.exact && c.text === '')) pairs.push([c.field + (c.exact ? '-is' : ''), c.text]);
      });
      if (sortColumn !== 'record' || sortDescending) pairs.push(['sort', (sortDescending ? '-' : '') + sortColumn]);
      var hash = pairs.length ? '#' + new URLSearchParams(pairs).toString() : '';
      if (hash !== location.hash) {
        try { history.replaceState(null, '', hash || location.pathname + location.search); }
        catch (e) { /* an address that may not change: the view still filters */ }
      }
    }

    function searched() { show(); toFragment(); }
    form.addEventListener('submit', function (event) { event.preventDefault(); });
    window.addEventListener('hashchange', fromFragment);
    form.hidden = false;
    fromFragment();
    source.remove();
  }
})();
