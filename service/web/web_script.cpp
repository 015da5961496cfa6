// The one script of the pages. Everything works without it; with it the catalogue filters as
// the player types, each code gets a copy button, ages stay current, and a report is sent
// without leaving the page.

#include "service/web/web_assets.h"

namespace codeswap {

extern const std::string_view kWebScript = R"js('use strict';

// A polite live region says what changed to screen readers; the same words twice are said twice.
function announce(region, text) {
  if (!region) return;
  region.textContent = '';
  setTimeout(() => { region.textContent = text; }, 50);
}

// Rows carry their names folded by the service, and the query is folded there too, so the
// search finds here exactly what ?q= finds.
function setUpSearch() {
  const field = document.getElementById('search');
  const list = document.getElementById('games');
  const none = document.getElementById('no-match');
  const count = document.getElementById('shown-count');
  const note = document.getElementById('query-note');
  if (!field || !list || !none || !count) return;
  const rows = Array.from(list.children, (row) => ({ row, key: row.dataset.key || '' }));
  const games = (n) => n + (n === 1 ? ' game' : ' games');
  let asked = 0;
  let failed = false;
  const show = (key, query) => {
    let shown = 0;
    for (const { row, key: name } of rows) {
      row.hidden = !name.includes(key);
      if (!row.hidden) shown += 1;
    }
    none.hidden = shown > 0;
    count.textContent = shown === rows.length ? games(shown) : shown + ' of ' + games(rows.length);
    if (note) note.hidden = true;
    history.replaceState(null, '', key ? '?q=' + encodeURIComponent(query) : location.pathname);
    list.dataset.shownFor = query;
  };
  const search = () => {
    const query = field.value;
    const mine = ++asked;
    let target;
    try {
      target = '/search-key?q=' + encodeURIComponent(query);
    } catch (error) {
      return;  // a lone surrogate: nothing to ask for
    }
    fetch(target)
      .then((reply) => (reply.ok ? reply.text() : Promise.reject(new Error(reply.status))))
      .then((key) => {
        failed = false;
        if (mine === asked) show(key, query);
      }, () => { failed = true; });
  };
  field.addEventListener('input', search);
  // The whole catalogue is here already: only a service out of reach needs the page again.
  field.form.addEventListener('submit', (event) => {
    if (failed) return;
    event.preventDefault();
    search();
    field.blur();
  });
}

function ageText(seconds) {
  if (seconds < 60) return 'just now';
  if (seconds < 3600) return Math.floor(seconds / 60) + ' min ago';
  if (seconds < 48 * 3600) return Math.floor(seconds / 3600) + ' h ago';
  return Math.floor(seconds / 86400) + ' days ago';
}

// A page may come from a cache: ages count from now.
function setUpAges() {
  const now = Date.now();
  for (const time of document.querySelectorAll('.codes time[datetime]')) {
    const at = Date.parse(time.dateTime);
    if (!Number.isNaN(at)) time.textContent = ageText(Math.max(0, Math.floor((now - at) / 1000)));
  }
}

function setUpCopy() {
  // Without the Clipboard API the buttons stay hidden; a tap on a code selects all of it.
  if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.writeText) return;
  const region = document.getElementById('announce');
  for (const button of document.querySelectorAll('button.copy')) {
    button.hidden = false;
    let timer = 0;
    button.addEventListener('click', () => {
      const code = button.dataset.code;
      navigator.clipboard.writeText(code).then(
        () => {
          button.textContent = 'Copied';
          button.classList.add('done');
          announce(region, 'Copied');
          clearTimeout(timer);
          timer = setTimeout(() => {
            button.textContent = 'Copy';
            button.classList.remove('done');
          }, 2000);
        },
        () => {
          const text = button.parentElement.querySelector('.code');
          window.getSelection().selectAllChildren(text);
        });
    });
  }
}

function setUpReports() {
  const region = document.getElementById('announce');
  for (const form of document.querySelectorAll('form.report')) {
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const button = form.querySelector('button');
      button.disabled = true;
      fetch(form.action, { method: 'POST', body: new URLSearchParams(new FormData(form)),
                           redirect: 'manual' })
        .then((reply) => {
          if (!reply.ok && reply.type !== 'opaqueredirect') throw new Error(reply.status);
          button.textContent = 'reported, thanks';
          announce(region, 'Reported as not working. Thanks.');
        })
        .catch(() => {
          button.disabled = false;
          announce(region, 'The report could not be sent. Try again later.');
        });
    });
  }
}

setUpSearch();
setUpAges();
setUpCopy();
setUpReports();
)js";

}  // namespace codeswap
