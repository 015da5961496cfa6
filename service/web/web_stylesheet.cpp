// The one stylesheet of the pages: the app's dark look (black, white titles, silver captions,
// orange used sparingly, dark red codes on light cards), from 320 px wide up. Sizes are in rem,
// so the reader's own font size setting applies.

#include "service/web/web_assets.h"

namespace codeswap {

extern const std::string_view kWebStylesheet = R"css(*,
*::before,
*::after {
  box-sizing: border-box;
}
html {
  -webkit-text-size-adjust: 100%;
  text-size-adjust: 100%;
}
body {
  margin: 0;
  background: #000;
  color: #fff;
  font: 1rem/1.4 "DejaVu Sans", Verdana, system-ui, sans-serif;
}
a {
  color: #ffa040;
}
[hidden] {
  display: none !important;
}
/* Read out by screen readers, not shown. */
.unseen {
  position: absolute;
  width: 1px;
  height: 1px;
  margin: -1px;
  overflow: hidden;
  clip-path: inset(50%);
  white-space: nowrap;
}
.bar {
  /* The brand lines up with the page's content at any width. */
  padding: 0 max(0px, calc((100% - 44rem) / 2));
  border-bottom: 1px solid #2e323a;
  background: #111215;
}
.bar a {
  display: inline-flex;
  align-items: center;
  gap: 0.5em;
  padding: 0.6em 1rem;
  color: #fff;
  font-weight: bold;
  font-size: 1.15rem;
  text-decoration: none;
}
.bar img {
  width: 1.8em;
  height: 1.8em;
}
main {
  max-width: 44rem;
  margin: 0 auto;
  padding: 1rem 1rem 3rem;
}
h1 {
  margin: 0.3em 0 0.6em;
  font-size: 1.6rem;
  line-height: 1.2;
  overflow-wrap: anywhere;
}
.caption,
.note {
  color: #c0c0c0;
}
.back {
  margin: 0 0 0.4em;
}
.back a {
  color: #c0c0c0;
  text-decoration: none;
}
.search {
  margin: 0 0 1em;
}
.search label {
  display: block;
  margin: 0 0 0.3em;
  color: #c0c0c0;
}
.search .field {
  display: flex;
  gap: 0.5em;
}
.search input {
  flex: 1;
  min-width: 0;
  padding: 0.6em 0.9em;
  border: 1px solid #2e323a;
  border-radius: 999px;
  background: #1c1e23;
  color: #fff;
  font: inherit;
}
.search input::placeholder {
  color: #a8a8a8;
  opacity: 1;
}
.search input:focus {
  outline: 2px solid #ffa040;
  outline-offset: 1px;
}
.button,
.search button,
.copy {
  padding: 0.55em 1.2em;
  border: 0;
  border-radius: 999px;
  background: #ffa040;
  color: #000;
  font: inherit;
  font-weight: bold;
  text-decoration: none;
  cursor: pointer;
}
.games,
.codes {
  margin: 0;
  padding: 0;
  list-style: none;
}
.games li {
  margin: 0 0 0.6em;
}
.row {
  display: flex;
  flex-wrap: wrap;
  align-items: center;
  justify-content: space-between;
  gap: 0.8em;
  padding: 0.85em 1em;
  border: 1px solid #2e323a;
  border-radius: 1em;
  background: linear-gradient(#1c1e23, #111215);
  color: #fff;
  text-decoration: none;
}
a.row:hover,
a.row:focus {
  border-color: #ffa040;
}
/* The kind and count go under a name that does not fit beside them, rather than squeeze it. */
.name {
  flex: 1 1 auto;
  min-width: 0;
  font-weight: bold;
  overflow-wrap: break-word;
}
.meta {
  display: flex;
  flex-wrap: wrap;
  align-items: center;
  justify-content: flex-end;
  gap: 0.4em;
  flex: 0 1 auto;
  max-width: 100%;
  margin-left: auto;
  color: #c0c0c0;
  font-size: 0.85rem;
  text-align: right;
}
.kind {
  padding: 0.1em 0.7em;
  border: 1px solid #2e323a;
  border-radius: 999px;
  max-width: 100%;
  overflow-wrap: anywhere;
  text-align: left;
}
.count,
.promo {
  white-space: nowrap;
}
.promo {
  color: #ffa040;
}
.game-head .meta {
  justify-content: flex-start;
  margin: 0 0 1em;
  font-size: 0.95rem;
  text-align: left;
}
.order {
  display: flex;
  flex-wrap: wrap;
  align-items: center;
  gap: 0.5em;
  margin: 0 0 1em;
  color: #c0c0c0;
}
.order a {
  padding: 0.3em 0.9em;
  border: 1px solid #2e323a;
  border-radius: 999px;
  color: #fff;
  text-decoration: none;
}
.order a[aria-current] {
  border-color: #ffa040;
  color: #ffa040;
}
.more {
  text-align: center;
}
/* Inline-block so that their padding holds the codes below off, with or without PLAY NOW. */
.play,
.open-app {
  display: inline-block;
  margin: 0 0 1.2em;
}
/* The code and its copy button above, its age and the report button below. */
.codes li {
  margin: 0 0 0.6em;
  padding: 0.7em 0.7em 0.7em 1.1em;
  border-radius: 1em;
  background: linear-gradient(#f7f3eb, #e5dfd2);
}
.codes .line {
  display: flex;
  align-items: center;
  gap: 0.8em;
}
.codes .line + .line {
  margin-top: 0.5em;
}
.code {
  flex: 1;
  min-width: 0;
  color: #800000;
  font: bold 1.1rem/1.3 "DejaVu Sans Mono", ui-monospace, monospace;
  overflow-wrap: anywhere;
  -webkit-user-select: all;
  user-select: all;
}
.copy {
  flex-shrink: 0;
  background: #2c3036;
  color: #fff;
}
.copy.done {
  background: #ffa040;
  color: #000;
}
.facts {
  flex: 1;
  margin: 0;
  color: #4a4038;
  font-size: 0.85rem;
}
.dead {
  color: #800000;
}
.codes li.reported {
  background: #d8d2c6;
}
.report {
  flex-shrink: 0;
  margin: 0;
}
.report button {
  padding: 0.35em 0.9em;
  border: 1px solid #800000;
  border-radius: 999px;
  background: transparent;
  color: #800000;
  font: inherit;
  font-size: 0.85rem;
  cursor: pointer;
}
.report button:disabled {
  border-color: #4a4038;
  color: #4a4038;
  cursor: default;
}
.empty {
  padding: 1.5em 1em;
  border: 1px dashed #2e323a;
  border-radius: 1em;
  color: #c0c0c0;
  text-align: center;
}
.message {
  text-align: center;
  padding-top: 2em;
}
@media (max-width: 22.5rem) {
  .game-head .meta {
    font-size: 0.85rem;
  }
}
@media (min-width: 40rem) {
  main {
    padding-top: 2rem;
  }
  h1 {
    font-size: 2rem;
  }
}
)css";

}  // namespace codeswap
