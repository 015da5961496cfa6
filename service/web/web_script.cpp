// The one script of the pages. Everything works without it; with it the catalogue filters as
// the player types and each code gets a copy button.

#include "service/web/web_assets.h"

namespace codeswap {

extern const std::string_view kWebScript = R"js('use strict';

// Folds as the service and the app do: compatibility forms, accents and case.
function fold(text) {
  return text.normalize('NFKD').replace(/\p{M}/gu, '').toLowerCase();
}

function setUpSearch() {
  const field = document.getElementById('search');
  const list = document.getElementById('games');
  const none = document.getElementById('no-match');
  if (!field || !list || !none) return;
  const rows = Array.from(list.children, (row) => ({
    row,
    name: fold(row.querySelector('.name').textContent),
  }));
  const filter = () => {
    const wanted = fold(field.value.trim());
    let shown = 0;
    for (const { row, name } of rows) {
      row.hidden = !name.includes(wanted);
      if (!row.hidden) shown += 1;
    }
    none.hidden = shown > 0;
  };
  field.addEventListener('input', filter);
  // The whole catalogue is here already; only a list the service filtered needs asking again.
  field.form.addEventListener('submit', (event) => {
    if (list.dataset.query !== undefined) return;
    event.preventDefault();
    field.blur();
  });
  filter();
}

function setUpCopy() {
  // Without the Clipboard API the buttons stay hidden; a tap on a code selects all of it.
  if (!window.isSecureContext || !navigator.clipboard || !navigator.clipboard.writeText) return;
  for (const button of document.querySelectorAll('button.copy')) {
    button.hidden = false;
    let timer = 0;
    button.addEventListener('click', () => {
      const code = button.dataset.code;
      navigator.clipboard.writeText(code).then(
        () => {
          button.textContent = 'Copied';
          button.classList.add('done');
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

setUpSearch();
setUpCopy();
)js";

}  // namespace codeswap
