// The catalogue page's table: sorting by a click on a column's header, the search that keeps the
// rows that meet every condition (a field that holds a text, or is it; a range of years or
// values; a bar of a chart), with their count and running money total, groups with subtotals,
// and the rows kept saved as CSV. The view is kept in the address's fragment
// (#style=jazz&artist=miles&sort=-value&group=decade), so that it can be bookmarked and sent.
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
    // The searchable fields, by their fragment names; a condition may also name the decade. A
    // row's search keys are an array in this order, the decade's last.
    var FIELDS = ['title', 'artist', 'year', 'style', 'format'];
    var KEY = { title: 0, artist: 1, year: 2, style: 3, format: 4, decade: 5 };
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

    // Each row once: its number, money and year as the page opens. When the browser is first idle
    // (or a search or a sort first needs them), so that the page opens sooner: its cells' texts
    // and the Value as typed, its fields' texts as the search compares them (leading blanks
    // dropped, upper-cased), the blanks that fill each field to its 60 characters, and the sort
    // keys. Then the rows' elements as the page wrote them are let go: a row's element is made
    // again from its texts when it is drawn, so that the browser holds the elements of the rows
    // near the window, not those of 32,000 (whose every look for garbage would take them in).
    var rows = Array.prototype.map.call(source.rows, function (tr) {
      return {
        tr: tr,
        number: Number(tr.cells[0].textContent),
        money: tr.hasAttribute('data-m') ? BigInt(tr.getAttribute('data-m')) : null,
        year: tr.hasAttribute('data-y') ? Number(tr.getAttribute('data-y')) : null,
        texts: null, typed: null, keys: null, fill: null, sort: null
      };
    });
    function readRow(row) {
      if (row.texts) return;
      row.texts = Array.prototype.map.call(row.tr.cells, function (td) { return td.textContent; });
      row.typed = row.tr.getAttribute('data-v');
    }
    // A row's element: the one the page wrote, or one made again from its texts.
    function trOf(item) {
      if (item.tr) return item.tr;
      var tr = document.createElement('tr');
      item.texts.forEach(function (text) {
        var td = document.createElement('td');
        td.textContent = text;
        tr.appendChild(td);
      });
      item.tr = tr;
      return tr;
    }
    // The elements of the rows read, but for those on show, let go.
    function letGo() {
      for (var i = 0; i < rows.length; ++i) {
        var row = rows[i];
        if (row.texts && row.tr && row.tr.parentNode !== tbody) row.tr = null;
      }
    }
    var keyed = false;
    function keyRows() {
      if (keyed) return;
      keyed = true;
      rows.forEach(function (row) {
        readRow(row);
        var texts = row.texts;
        var keys = [], fill = [], sort = {};
        for (var f = 0; f < FIELDS.length; ++f) {
          var c = fieldColumns[f];
          var text = c >= 0 ? texts[c] : '';
          var kept = text.charAt(0) === ' ' ? text.replace(/^ +/, '') : text;
          keys.push(upper(kept));
          fill.push(FIELD_BYTES - text.length);
          sort[FIELDS[f]] = kept;
        }
        keys.push(decadeOf(row.year).toUpperCase());
        fill.push(0);
        row.keys = keys;
        row.fill = fill;
        row.sort = sort;
      });
      letGo();
    }
    (window.requestIdleCallback || setTimeout)(keyRows, { timeout: 2000 });

    // The search's rule, as a test of a row's key `k` (KEY): an empty field never matches; an
    // empty text matches every field that is not; otherwise the text must occur in the field,
    // whose blank fill counts as its end. The text's parts are worked out once, not a row.
    function holds(text) {
      var trimmed = text.replace(/ +$/, '');
      var blanks = text.length - trimmed.length;
      return function (row, k) {
        var key = row.keys[k];
        if (key === '') return false;
        if (text === '' || key.indexOf(text) >= 0) return true;
        return blanks > 0 && key.endsWith(trimmed) && row.fill[k] >= blanks;
      };
    }

    // One condition as a test of a row: the field holds the text, or is it (case and the blanks
    // at its ends aside; an empty text is a blank field).
    function conditionTest(condition) {
      var wanted = upper(condition.text);
      var k = condition.field === 'any' ? -1 : KEY[condition.field];
      if (condition.exact) {
        var whole = wanted.replace(/^ +| +$/g, '');
        if (k < 0) return function (row) {
          for (var f = 0; f < FIELDS.length; ++f) if (row.keys[f] === whole) return true;
          return false;
        };
        return function (row) { return row.keys[k] === whole; };
      }
      var test = holds(wanted);
      if (k >= 0) return function (row) { return test(row, k); };
      if (wanted === '') return null;  // every record
      return function (row) {
        for (var f = 0; f < FIELDS.length; ++f) if (test(row, f)) return true;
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
      if (skipArticles && (column === 'title' || column === 'artist')) return function (a, b) {
        return collator.compare(a.sort[column].replace(ARTICLE, ''), b.sort[column].replace(ARTICLE, ''));
      };
      return function (a, b) { return collator.compare(a.sort[column], b.sort[column]); };
    }
    // Names may sort without their article: "The Beatles" under B.
    var ARTICLE = /^(the|a|an) +/i;
    var skipArticles = false;
    function orderOf(column, descending) {
      if (column !== 'record' && column !== 'value') keyRows();
      var name = column + (descending ? '-d' : '-a') +
        (skipArticles && (column === 'title' || column === 'artist') ? '-x' : '');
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

    // The rows kept, in their order, and what the table shows of them: the rows, and in groups a
    // heading row before each group. Only the items near the window are in the table, between
    // two spacers as tall as the items above and below them, so that a key costs the same at
    // 32,000 records as at 10; every row is one line high (a cut text shows whole on hover or
    // focus), every heading too.
    // The rows kept are the first `shownCount` of `shownRows`, an array made once (a new one a
    // key, at 32,000 rows, would soon have the browser collect its garbage while a key waits);
    // the items are those rows or, in groups, an array of their own, `itemCount` long.
    var shownRows = rows.slice(), shownCount = 0, items = shownRows, itemCount = 0;
    var headsBefore = null;  // (null: no heading, not in groups)
    var rowHeight = 30, headHeight = 30, measured = false, drawnFrom = -1, drawnTo = -1;
    function offset(i) {
      var h = headsBefore ? headsBefore[i] : 0;
      return (i - h) * rowHeight + h * headHeight;
    }
    // The first item whose bottom is below `y`.
    function indexAt(y) {
      var low = 0, high = itemCount;
      while (low < high) {
        var middle = (low + high) >> 1;
        if (offset(middle + 1) <= y) low = middle + 1; else high = middle;
      }
      return low;
    }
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

    // The items from..to for a window whose top is `top` pixels below the table's first row.
    function range(top) {
      var n = itemCount;
      var from = Math.max(0, indexAt(top) - EXTRA);
      var to = Math.min(n, indexAt(top + window.innerHeight) + 1 + EXTRA);
      return [from, Math.max(from, to)];
    }
    function tableTop() { return -tbody.getBoundingClientRect().top; }

    // Puts rows from..to in the table; nothing here reads the layout.
    function place(from, to) {
      var n = itemCount;
      drawnFrom = from;
      drawnTo = to;
      var rowsNow = document.createDocumentFragment();
      rowsNow.appendChild(above);
      for (var i = from; i < to; ++i) {
        var item = items[i], tr = trOf(item);
        if (!item.head) tr.className = i % 2 ? 'alt' : '';
        rowsNow.appendChild(tr);
      }
      if (n === 0) rowsNow.appendChild(empty);
      rowsNow.appendChild(below);
      tbody.textContent = '';
      tbody.appendChild(rowsNow);
      above.firstChild.style.height = offset(from) + 'px';
      below.firstChild.style.height = offset(n) - offset(to) + 'px';
    }

    function draw(force) {
      if (printed) return;
      var span = range(tableTop());
      if (!force && span[0] === drawnFrom && span[1] === drawnTo) return;
      place(span[0], span[1]);
      if (!measured && span[1] > span[0]) {
        measured = true;
        var sums = [0, 0], counts = [0, 0];
        for (var i = span[0]; i < span[1]; ++i) {
          var kind = items[i].head ? 1 : 0;
          sums[kind] += items[i].tr.getBoundingClientRect().height;
          ++counts[kind];
        }
        var row = counts[0] ? sums[0] / counts[0] : rowHeight;
        var head = counts[1] ? sums[1] / counts[1] : headHeight;
        if (Math.abs(row - rowHeight) > 0.01 || Math.abs(head - headHeight) > 0.01) {
          rowHeight = row;
          headHeight = head;
          return draw(true);
        }
      }
      markCut();
    }

    // A cell whose text is cut shows it whole on hover (its title) and on focus or a tap.
    function markCut() {
      var cells = [];
      for (var i = drawnFrom; i < drawnTo; ++i) {
        if (items[i].head) continue;
        var tr = items[i].tr;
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
        for (var i = 0; i < itemCount; ++i) {
          var tr = trOf(items[i]);
          if (!items[i].head) tr.className = '';
          all.appendChild(tr);
        }
        if (itemCount === 0) all.appendChild(empty);
        printed.appendChild(all);
        table.appendChild(printed);
        return;
      }
      var span = range(printTop);
      place(span[0], span[1]);
      printed.remove();
      printed = null;
      letGo();
      measured = false;
      drawSoon();
    }
    window.addEventListener('beforeprint', function () { printing(true); });
    window.addEventListener('afterprint', function () { printing(false); });

    // The conditions of the search, each a row of the form: the first as the page wrote it, more
    // added by "Add a condition" or by a bar of a chart.
    var conditionRows = [];
    var firstRow = form.querySelector('.condition');
    var fieldOptions = document.getElementById('search-field').innerHTML;
    function control(tag, properties) {
      var element = document.createElement(tag);
      for (var name in properties) element[name] = properties[name];
      return element;
    }
    function labelled(text, box) {
      var label = control('label', { textContent: text, htmlFor: box.id });
      return [label, box];
    }
    var addButton = control('button', { type: 'button', className: 'add', textContent: 'Add a condition' });
    var tools = control('div', { className: 'tools' });
    tools.appendChild(addButton);

    // Ranges of the Release Year and the Value, where the table has them.
    var rangeRow = control('div', { className: 'condition ranges' });
    var rangeBoxes = {};
    [['year', 'Release Year'], ['value', 'Value']].forEach(function (pair) {
      if (columns.indexOf(pair[0]) < 0) return;
      var from = control('input', { id: pair[0] + '-from', type: 'text', size: 8, autocomplete: 'off',
        inputMode: pair[0] === 'year' ? 'numeric' : 'decimal' });
      var to = control('input', { id: pair[0] + '-to', type: 'text', size: 8, autocomplete: 'off',
        inputMode: from.inputMode });
      var group = control('span', { className: 'range' });
      labelled(pair[1] + ' from', from).concat(labelled('to', to)).forEach(function (e) { group.appendChild(e); });
      rangeRow.appendChild(group);
      rangeBoxes[pair[0]] = [from, to];
      from.addEventListener('input', searched);
      to.addEventListener('input', searched);
    });

    // Groups, names without their article, and the rows kept as a file.
    var groupBox = control('select', { id: 'group-by' });
    groupBox.appendChild(control('option', { value: '', textContent: 'none' }));
    ['artist', 'style', 'format', 'decade'].forEach(function (field) {
      if (columns.indexOf(field === 'decade' ? 'year' : field) >= 0)
        groupBox.appendChild(control('option', { value: field, textContent: NAMES[field] }));
    });
    var articlesBox = control('input', { id: 'skip-articles', type: 'checkbox' });
    var saveButton = control('button', { type: 'button', id: 'save-csv', textContent: 'Save these records as CSV' });
    var groupPart = control('span', { className: 'range' });
    labelled('Group by', groupBox).forEach(function (e) { groupPart.appendChild(e); });
    var articlesPart = control('span', { className: 'range' });
    articlesPart.appendChild(articlesBox);
    articlesPart.appendChild(control('label', { htmlFor: articlesBox.id,
      textContent: 'Sort names without \u201cThe\u201d, \u201cA\u201d, \u201cAn\u201d' }));
    [groupPart, articlesPart, saveButton].forEach(function (e) { tools.appendChild(e); });
    if (rangeRow.childNodes.length) form.appendChild(rangeRow);
    form.appendChild(tools);
    groupBox.addEventListener('change', searched);
    articlesBox.addEventListener('change', function () {
      skipArticles = articlesBox.checked;
      searched();
    });

    function conditionRow(first) {
      var div = first ? firstRow : control('div', { className: 'condition' });
      var number = conditionRows.length + 1;
      var fieldBox = first ? document.getElementById('search-field') :
        control('select', { id: 'search-field-' + number, innerHTML: fieldOptions });
      if (!first) labelled('and', fieldBox).forEach(function (e) { div.appendChild(e); });
      var kindBox = control('select', { innerHTML: '<option value="holds">holds</option><option value="is">is</option>' });
      kindBox.setAttribute('aria-label', 'How the field meets the text');
      fieldBox.after(kindBox);
      var textBox = first ? document.getElementById('search-text') :
        control('input', { type: 'search', autocomplete: 'off', spellcheck: false });
      var entry = { div: div, field: fieldBox, kind: kindBox, text: textBox };
      if (!first) {
        div.appendChild(textBox);
        var remove = control('button', { type: 'button', className: 'remove', textContent: 'Remove' });
        remove.setAttribute('aria-label', 'Remove condition ' + number);
        div.appendChild(remove);
        remove.addEventListener('click', function () {
          conditionRows.splice(conditionRows.indexOf(entry), 1);
          div.remove();
          searched();
          addButton.focus();
        });
        (rangeRow.parentNode ? rangeRow : tools).before(div);
      }
      entry.named = function () {
        var name = fieldBox.value === 'any' ? 'any field' : NAMES[fieldBox.value];
        textBox.setAttribute('aria-label', kindBox.value === 'is' ? 'Text the ' + name + ' is' : 'Text to find in ' + name);
      };
      textBox.addEventListener('input', searched);
      fieldBox.addEventListener('change', function () { entry.named(); searched(); });
      kindBox.addEventListener('change', function () { entry.named(); searched(); });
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
    function isEmpty(condition) { return condition.field === 'any' && !condition.exact && condition.text === ''; }
    function setCondition(entry, condition) {
      entry.field.value = condition.field;
      if (entry.field.value !== condition.field) entry.field.value = 'any';
      entry.kind.value = condition.exact ? 'is' : 'holds';
      entry.text.value = condition.text;
      entry.named();
    }
    function setConditions(list) {
      while (conditionRows.length > 1) conditionRows.pop().div.remove();
      if (list.length === 0) list = [{ field: 'any', exact: false, text: '' }];
      list.forEach(function (condition, i) {
        setCondition(i === 0 ? conditionRows[0] : conditionRow(false), condition);
      });
    }
    // A bar of a chart as a condition: the one on its field that it replaces, or the first row
    // when that is empty, or a new row.
    function filterBy(condition) {
      var entry = conditionRows.filter(function (e) {
        return e.field.value === condition.field && e.kind.value === 'is';
      })[0];
      if (!entry && isEmpty(conditions()[0])) entry = conditionRows[0];
      setCondition(entry || conditionRow(false), condition);
      searched();
    }
    Array.prototype.forEach.call(document.querySelectorAll('figure[data-filter]'), function (figure) {
      var field = figure.getAttribute('data-filter');
      if (field !== 'decade' && columns.indexOf(field) < 0) return;
      Array.prototype.forEach.call(figure.querySelectorAll('tbody tr'), function (tr) {
        if (tr.hasAttribute('data-other')) return;
        var th = tr.cells[0];
        var label = th.textContent;
        var button = control('button', { type: 'button', textContent: label,
          title: label + ': show only these records' });
        th.textContent = '';
        th.removeAttribute('title');
        th.appendChild(button);
        var text = tr.hasAttribute('data-blank') && field !== 'decade' ? '' : label;
        button.addEventListener('click', function () { filterBy({ field: field, exact: true, text: text }); });
      });
    });

    // The ranges as tests of a row; a bound that is not a number is marked and left out.
    function bound(box, units) {
      var text = box.value.trim();
      var match = /^(-?)(\d*)(?:\.(\d*))?$/.exec(text);
      var ok = text === '' || (match !== null && (match[2] !== '' || (match[3] || '') !== '') &&
        (units || match[3] === undefined));
      box.setAttribute('aria-invalid', String(!ok));
      if (text === '' || !ok) return null;
      if (!units) return Number(text);
      var value = BigInt((match[2] || '0') + ((match[3] || '') + '0000').slice(0, 4));
      return match[1] === '-' ? -value : value;
    }
    function ranges() {
      var list = [];
      Object.keys(rangeBoxes).forEach(function (field) {
        var low = bound(rangeBoxes[field][0], field === 'value');
        var high = bound(rangeBoxes[field][1], field === 'value');
        if (low !== null || high !== null) list.push({ field: field, low: low, high: high });
      });
      return list;
    }
    function rangeTest(range) {
      var field = range.field === 'year' ? 'year' : 'money';
      return function (row) {
        var value = row[field];
        return value !== null && (range.low === null || value >= range.low) &&
               (range.high === null || value <= range.high);
      };
    }
    // What the search says, for the printed page: Style holds "jazz", Release Year from 1950.
    function described(condition) {
      return (condition.field === 'any' ? 'any field' : NAMES[condition.field]) +
        (condition.exact ? ' is ' : ' holds ') + '\u201c' + condition.text + '\u201d';
    }
    function rangeSaid(range) {
      var shown = function (v) { return range.field === 'value' ? money(v) : String(v); };
      return NAMES[range.field] + (range.low !== null ? ' from ' + shown(range.low) : '') +
        (range.high !== null ? ' to ' + shown(range.high) : '');
    }
    var printedSearch = control('p', { className: 'print-only', id: 'printed-search' });
    matches.after(printedSearch);

    function addMoney(total, units) {
      if (units === null) return total;
      total += units;
      return total > MAX ? MAX : total < MIN ? MIN : total;
    }
    function figures(found, total) {
      return count(found) + (found === 1 ? ' record' : ' records') + ' \u00b7 ' + money(total);
    }

    // Groups: a heading row a group (made once, kept), its count and value, folded or open.
    var groupField = '', folded = new Map(), headRows = new Map();
    function headRow(key, label) {
      var head = headRows.get(key);
      if (head) return head;
      var tr = control('tr', { className: 'group' });
      var th = control('th', { colSpan: columns.length, scope: 'rowgroup' });
      var button = control('button', { type: 'button', textContent: label });
      var said = control('span', { className: 'figures' });
      th.appendChild(button);
      th.appendChild(said);
      tr.appendChild(th);
      head = { head: true, tr: tr, button: button, said: said };
      button.addEventListener('click', function () {
        folded.set(key, !folded.get(key));
        show();
        button.focus({ preventScroll: true });
      });
      headRows.set(key, head);
      return head;
    }
    function groupOrder(a, b) {
      if (a.blank !== b.blank) return a.blank ? 1 : -1;
      return groupField === 'decade' ? (a.first.year || 0) - (b.first.year || 0) : collator.compare(a.label, b.label);
    }
    function inGroups(list) {
      var groups = new Map();
      list.forEach(function (row) {
        var key = row.keys[KEY[groupField]];
        var group = groups.get(key);
        if (!group) {
          var blank = groupField === 'decade' ? row.year === null : key === '';
          group = { key: key, first: row, rows: [], total: 0n, blank: blank,
            label: groupField === 'decade' ? decadeOf(row.year) : blank ? '(none)' : row.sort[groupField] };
          groups.set(key, group);
        }
        group.rows.push(row);
        group.total = addMoney(group.total, row.money);
      });
      var result = [];
      Array.from(groups.values()).sort(groupOrder).forEach(function (group) {
        var key = groupField + '\u0000' + group.key;
        var head = headRow(key, group.label);
        var shut = !!folded.get(key);
        head.button.setAttribute('aria-expanded', String(!shut));
        head.said.textContent = ' \u00b7 ' + figures(group.rows.length, group.total);
        result.push(head);
        if (!shut) Array.prototype.push.apply(result, group.rows);
      });
      return result;
    }

    // The search last shown, to tell one that can only keep fewer rows: the same conditions and
    // ranges, each text the same or longer at its end (a key typed), so that only the rows the
    // last one kept need a look.
    var lastSearch = null;
    function searchOf(list, kept) {
      return {
        conditions: list.map(function (c) { return { field: c.field, exact: c.exact, wanted: upper(c.text) }; }),
        ranges: kept.map(function (r) { return r.field + ' ' + r.low + ' ' + r.high; }).join()
      };
    }
    function narrows(search, before) {
      if (!before || search.ranges !== before.ranges || search.conditions.length !== before.conditions.length) return false;
      return search.conditions.every(function (c, i) {
        var b = before.conditions[i];
        return c.field === b.field && c.exact === b.exact &&
               (c.exact ? c.wanted === b.wanted : c.wanted.startsWith(b.wanted));
      });
    }

    function show() {
      var list = conditions();
      var kept = ranges();
      var tests = list.map(conditionTest).filter(Boolean).concat(kept.map(rangeTest));
      if (tests.length || groupBox.value) keyRows();
      var search = searchOf(list, kept);
      var narrower = narrows(search, lastSearch);
      lastSearch = search;
      var found = 0, total = 0n;
      for (var i = 0; i < rows.length; ++i) {
        var row = rows[i], keep = true;
        if (narrower && !row.shown) continue;
        for (var t = 0; t < tests.length && keep; ++t) keep = tests[t](row);
        row.shown = keep;
        if (keep) {
          ++found;
          total = addMoney(total, row.money);
        }
      }
      var order = orderOf(sortColumn, sortDescending);
      shownCount = 0;
      for (var j = 0; j < order.length; ++j) if (order[j].shown) shownRows[shownCount++] = order[j];
      groupField = groupBox.value;
      items = groupField ? inGroups(shownRows.slice(0, shownCount)) : shownRows;
      itemCount = groupField ? items.length : shownCount;
      headsBefore = null;
      if (groupField) {
        headsBefore = new Int32Array(itemCount + 1);
        for (var k = 0; k < itemCount; ++k) headsBefore[k + 1] = headsBefore[k] + (items[k].head ? 1 : 0);
      }
      draw(true);
      var totalText = money(total);
      var some = found === rows.length ? count(found) : count(found) + ' of ' + count(rows.length);
      var records = rows.length === 1 ? ' record' : ' records';
      matches.textContent = '';
      matches.appendChild(control('strong', { textContent: some }));
      matches.appendChild(document.createTextNode(records + ' \u00b7 ' + totalText +
        (sortColumn === 'record' && !sortDescending ? '' : ' \u00b7 sorted by ' + NAMES[sortColumn] +
          (sortDescending ? ', descending' : ', ascending')) +
        (groupField ? ' \u00b7 in groups by ' + NAMES[groupField] : '')));
      matches.setAttribute('data-found', String(found));
      matches.setAttribute('data-total', totalText);
      var said = list.filter(function (c) { return !isEmpty(c); }).map(described).concat(kept.map(rangeSaid));
      printedSearch.textContent = said.length === 0 ? '' :
        'Printed: the records where ' + said.join(' and ') + ', ' + some + records +
        ', ' + totalText + '. The summary and the charts above are those of the whole collection.';
      saveButton.disabled = found === 0;
    }

    // The rows kept, in the order shown, as CSV that songbin-csv import takes back: the export's
    // columns and quoting, each field as the data file holds it.
    function csvField(text) { return /[,"\r\n]/.test(text) ? '"' + text.replace(/"/g, '""') + '"' : text; }
    var CSV_FIELDS = ['title', 'artist', 'year', 'style', 'format'];
    function asCsv() {
      var lines = ['Record,Title,Artist,Release Year,Style,Format,Value'];
      var valueColumn = columns.indexOf('value');
      shownRows.slice(0, shownCount).forEach(function (row) {
        readRow(row);
        var texts = row.texts;
        var fields = [String(row.number)];
        CSV_FIELDS.forEach(function (field) {
          var c = columns.indexOf(field);
          fields.push(c >= 0 ? texts[c] : '');
        });
        var shown = valueColumn >= 0 ? texts[valueColumn] : '';
        fields.push(row.typed !== null ? row.typed :
          row.money !== null && /^-?\$/.test(shown) ? shown.replace(/[$,]/g, '') : shown);
        lines.push(fields.map(csvField).join(','));
      });
      return lines.join('\n') + '\n';
    }
    saveButton.addEventListener('click', function () {
      var link = control('a', { download: document.querySelector('h1').textContent.replace(/\.[^.]*$/, '') + '-records.csv' });
      link.href = URL.createObjectURL(new Blob([asCsv()], { type: 'text/csv;charset=utf-8' }));
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    });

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
      var button = control('button', { type: 'button', textContent: th.textContent });
      var arrow = control('span', { className: 'arrow' });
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
    // to case; year-from, year-to, value-from, value-to; sort=value or sort=-value; group=style;
    // articles=ignore.
    function fromFragment() {
      var params = new URLSearchParams(location.hash.replace(/^#/, ''));
      var list = [], column = 'record', descending = false;
      Object.keys(rangeBoxes).forEach(function (f) { rangeBoxes[f][0].value = rangeBoxes[f][1].value = ''; });
      groupBox.value = '';
      articlesBox.checked = false;
      params.forEach(function (value, name) {
        name = name.toLowerCase();
        var exact = /-is$/.test(name);
        var field = exact ? name.slice(0, -3) : name;
        var range = /^(year|value)-(from|to)$/.exec(name);
        if (field === 'any' || field === 'decade' || FIELDS.indexOf(field) >= 0) {
          list.push({ field: field, exact: exact, text: value });
        } else if (range && rangeBoxes[range[1]]) {
          rangeBoxes[range[1]][range[2] === 'from' ? 0 : 1].value = value;
        } else if (name === 'sort') {
          var wanted = value.toLowerCase().replace(/^-/, '');
          if (columns.indexOf(wanted) >= 0) {
            column = wanted;
            descending = value.charAt(0) === '-';
          }
        } else if (name === 'group') {
          groupBox.value = value.toLowerCase();
          if (groupBox.selectedIndex < 0) groupBox.value = '';
        } else if (name === 'articles') {
          articlesBox.checked = value.toLowerCase() === 'ignore';
        }
      });
      skipArticles = articlesBox.checked;
      setConditions(list);
      sortBy(column, descending);
      show();
    }

    function toFragment() {
      var pairs = [];
      conditions().forEach(function (c) {
        if (!isEmpty(c)) pairs.push([c.field + (c.exact ? '-is' : ''), c.text]);
      });
      Object.keys(rangeBoxes).forEach(function (field) {
        ['from', 'to'].forEach(function (end, i) {
          var text = rangeBoxes[field][i].value.trim();
          if (text !== '') pairs.push([field + '-' + end, text]);
        });
      });
      if (sortColumn !== 'record' || sortDescending) pairs.push(['sort', (sortDescending ? '-' : '') + sortColumn]);
      if (groupBox.value) pairs.push(['group', groupBox.value]);
      if (articlesBox.checked) pairs.push(['articles', 'ignore']);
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
