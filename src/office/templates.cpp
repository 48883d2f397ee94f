/*
 * Holds the HTML, style sheet and script of the web pages as constants and hands them out through
 * two maps keyed by name. A page template starts with the head partial, ends with the foot partial
 * and may pull in a shared fragment between them, so partial names have to match the map's keys.
 * Ids, classes and data attributes tie the constants together: the style sheet colours by class,
 * and the script finds the overview by its id and replaces what is inside it. The maps are const
 * once built, so callers can share them without a lock.
 */
#include "office/templates.h"

namespace tamarek::office {
namespace {

// Leaves the main element open for the page's own content. The navigation and the logout form
// appear only when viewer is set; a page rendered without it starts at its title. Logging out is a
// POST, so its form carries the token in a hidden field. Because the script is deferred, it runs
// before DOMContentLoaded fires, and the listener it adds is in place in time. In this and the
// other raw strings, a closing parenthesis directly followed by a double quote would end the
// literal.
constexpr const char* kHead = R"(<!DOCTYPE html>
<html lang="hu">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{{title}} – Tamarek központ</title>
<link rel="stylesheet" href="/static/office.css">
<script src="/static/office.js" defer></script>
</head>
<body>
{{#viewer}}
<header>
<nav>
<span class="brand">Tamarek központ</span>
<a href="/">Áttekintés</a>
<a href="/lejart">Lejárt ügyek</a>
<a href="/kereses">Keresés</a>
<a href="/termekek">Termékek</a>
<a href="/ellenorzes">Ellenőrzési export</a>
</nav>
<form method="post" action="/kilepes" class="logout">
<span class="who">{{viewer}}</span>
<input type="hidden" name="token" value="{{token}}">
<button type="submit" id="logout">Kilépés</button>
</form>
</header>
{{/viewer}}
<main>
<h1>{{title}}</h1>
)";

// Closes main, body and html, which the head opened, so a template that uses one partial needs the
// other.
constexpr const char* kFoot = R"(</main>
</body>
</html>
)";

// The hidden token is filled from loginToken, not from the token the logout form uses, since a
// session's token does not exist before the login. The user name can be filled in again after a
// refusal, while the password field has no value and must be typed anew.
constexpr const char* kLogin = R"({{> head}}
{{#message}}<p class="error" id="message">{{message}}</p>{{/message}}
<form method="post" action="/belepes" class="login">
<input type="hidden" name="token" value="{{loginToken}}">
<label>Felhasználó <input name="user" id="user" autocomplete="username" value="{{user}}" required></label>
<label>Jelszó <input type="password" name="password" id="password" autocomplete="current-password" required></label>
<button type="submit" id="login">Belépés</button>
</form>
{{> foot}}
)";

// Has neither head nor foot because it is also put into an already open page. The chart's
// coordinates come ready from the caller. The viewBox and the drawn size are the same, so one unit
// is one pixel: grid lines start at x 40 and axis values end at 34, which leaves the left strip to
// the labels. A kind's number picks the colour class of both its bars and its legend swatch. The
// link uses deskQuery rather than desk, as HTML escaping does not keep an ampersand in a name from
// starting a new query parameter.
constexpr const char* kOverviewPart = R"(<table class="numbers" id="desks" data-version="{{version}}">
<thead><tr><th>Pult</th><th>Összes</th><th>Nyitott</th><th>Lejárt</th><th>Ma esedékes</th><th>E hónapban lezárt</th><th>Lezárásig (medián, nap)</th></tr></thead>
<tbody>
{{#desks}}
<tr data-desk="{{desk}}"><td>{{desk}}</td><td class="all">{{all}}</td><td class="open">{{open}}</td><td class="overdue"><a href="/lejart?desk={{deskQuery}}">{{overdue}}</a></td><td class="today">{{today}}</td><td class="closed">{{closed}}</td><td class="median">{{median}}</td></tr>
{{/desks}}
</tbody>
<tfoot>
{{#total}}
<tr id="total"><th>Összesen</th><td class="all">{{all}}</td><td class="open">{{open}}</td><td class="overdue">{{overdue}}</td><td class="today">{{today}}</td><td class="closed">{{closed}}</td><td class="median">{{median}}</td></tr>
{{/total}}
</tfoot>
</table>
<h2>Igények havonta, fajtánként{{#chartDesk}} – {{chartDesk}}{{/chartDesk}}</h2>
<svg class="chart" viewBox="0 0 {{width}} {{height}}" width="{{width}}" height="{{height}}" role="img" aria-label="Igények havonta">
{{#gridlines}}<line x1="40" x2="{{width}}" y1="{{y}}" y2="{{y}}" class="grid"/><text x="34" y="{{y}}" class="axis" text-anchor="end">{{value}}</text>{{/gridlines}}
{{#bars}}<rect x="{{x}}" y="{{y}}" width="{{w}}" height="{{h}}" class="kind{{kind}}"><title>{{month}}: {{claim}} {{count}}</title></rect>{{/bars}}
{{#months}}<text x="{{x}}" y="{{y}}" class="axis" text-anchor="middle">{{label}}</text>{{/months}}
</svg>
<ul class="legend">{{#kinds}}<li><span class="swatch kind{{kind}}"></span>{{claim}}</li>{{/kinds}}</ul>
)";

// The script opens its event stream at the address in data-live and swaps only the inside of this
// div, so the div, its attribute and the filter form outside it survive each refresh. The chosen
// desk is in the page's query string, which the script sends along, so a refresh keeps the same
// chart. With no option marked as selected, the browser shows the first one, the empty value for
// all desks.
constexpr const char* kOverview = R"({{> head}}
<p class="exports"><a id="csv" href="/attekintes.csv">CSV</a> <a id="xlsx" href="/attekintes.xlsx">Munkafüzet</a></p>
<form method="get" action="/" class="filters">
<label>Grafikon pultja <select name="desk" id="chart-desk"><option value="">mind</option>{{#deskOptions}}<option value="{{value}}"{{#selected}} selected{{/selected}}>{{value}}</option>{{/deskOptions}}</select></label>
<button type="submit">Mutat</button>
</form>
<div id="overview" data-live="/esemenyek">
{{> overview_part}}
</div>
{{> foot}}
)";

// The overdue flag switches the columns in the heading and in the rows, and both places must
// change together: six shared columns plus three make nine when it is set, six plus the date make
// seven when it is not. Inside a row the flag is looked up in the row first and then outside it,
// so a row with an overdue value of its own would override the page's. An empty list still prints
// the heading, followed by the line saying nothing was found.
constexpr const char* kCaseRows = R"(<table class="cases" id="cases">
<thead><tr><th>Pult</th><th>Sorszám</th><th>Név</th><th>Telefon</th><th>Termék</th><th>Igény</th>{{#overdue}}<th>Állapot</th><th>Határidő</th><th>Késés (nap)</th>{{/overdue}}{{^overdue}}<th>Dátum</th>{{/overdue}}</tr></thead>
<tbody>
{{#rows}}
<tr><td>{{desk}}</td><td><a class="case" href="{{href}}">{{sorszam}}</a></td><td class="name">{{name}}</td><td>{{telsz}}</td><td>{{megn}}</td><td>{{claim}}</td>{{#overdue}}<td>{{state}}</td><td>{{due}}</td><td class="late">{{late}}</td>{{/overdue}}{{^overdue}}<td>{{datum}}</td>{{/overdue}}</tr>
{{/rows}}
</tbody>
</table>
{{^rows}}<p id="empty">Nincs találat.</p>{{/rows}}
)";

// The exports and the paging links repeat the current filters through query, so they cover the
// same selection as the table. The filter form sends no page number, so changing a filter drops
// the page the viewer was on. The previous and next values serve both as condition and as page
// number: on page 1 of 3, previous has to be unset and next is 2. States have a label apart from
// the value sent, while desks and claims show the value itself.
constexpr const char* kOverdue = R"({{> head}}
<form method="get" action="/lejart" class="filters">
<label>Pult <select name="desk" id="f-desk"><option value="">mind</option>{{#deskOptions}}<option value="{{value}}"{{#selected}} selected{{/selected}}>{{value}}</option>{{/deskOptions}}</select></label>
<label>Igény <select name="claim" id="f-claim"><option value="">mind</option>{{#claimOptions}}<option value="{{value}}"{{#selected}} selected{{/selected}}>{{value}}</option>{{/claimOptions}}</select></label>
<label>Állapot <select name="state" id="f-state"><option value="">mind</option>{{#stateOptions}}<option value="{{value}}"{{#selected}} selected{{/selected}}>{{label}}</option>{{/stateOptions}}</select></label>
<button type="submit">Szűrés</button>
</form>
<p class="exports"><span id="count">{{count}}</span> lejárt ügy. <a id="csv" href="/lejart.csv?{{query}}">CSV</a> <a id="xlsx" href="/lejart.xlsx?{{query}}">Munkafüzet</a></p>
{{> case_rows}}
<p class="paging">{{#previous}}<a id="previous" href="/lejart?{{query}}&amp;page={{previous}}">« Előző</a>{{/previous}} {{page}}. oldal / {{pages}} {{#next}}<a id="next" href="/lejart?{{query}}&amp;page={{next}}">Következő »</a>{{/next}}</p>
{{> foot}}
)";

// Each field's name becomes the class of its cell, and the style sheet keeps line breaks in these
// values. The settlement and the closed remark are left out of the sentence when unset. The note
// about working days is an inverted section, so it also appears when calendarKnown is missing, not
// just when it is false. A voided event stays in the history and is struck through by its row's
// class.
constexpr const char* kCase = R"({{> head}}
<section class="receipt">
<h2>{{desk}} – {{sorszam}}. számú ügy</h2>
<dl id="fields">
{{#fields}}<dt>{{label}}</dt><dd class="{{name}}">{{value}}</dd>{{/fields}}
</dl>
</section>
<section>
<h2>Állapot</h2>
<p id="state">{{state}}{{#settlement}} – {{settlement}}{{/settlement}}; {{urgency}}; {{days}} napja nyitott{{#closed}} (lezárva){{/closed}}.</p>
<h2>Határidők</h2>
<table class="deadlines" id="deadlines">
<thead><tr><th>Határidő</th><th>Szabály</th><th>Esedékes</th><th>Teljesítve</th></tr></thead>
<tbody>
{{#deadlines}}<tr><td>{{what}}</td><td>{{rule}}</td><td class="day">{{due}}</td><td>{{met}}</td></tr>{{/deadlines}}
</tbody>
</table>
{{^calendarKnown}}<p class="note">A határidők egy része olyan évre esik, amelynek munkanapjai a küldéskor még nem voltak ismertek.</p>{{/calendarKnown}}
<h2>Előzmények</h2>
<table class="history" id="history">
<thead><tr><th>Időpont</th><th>Ügyintéző</th><th>Lépés</th><th>Részlet</th></tr></thead>
<tbody>
{{#events}}<tr{{#voided}} class="voided"{{/voided}}><td>{{when}}</td><td>{{clerk}}</td><td>{{step}}</td><td>{{detail}}</td></tr>{{/events}}
</tbody>
</table>
{{^events}}<p>Még nincs bejegyzés.</p>{{/events}}
</section>
{{> foot}}
)";

// The searched flag wraps both the exports and the rows. Without it, the first visit to the empty
// form would already show the rows partial's message that nothing was found.
constexpr const char* kSearch = R"({{> head}}
<form method="get" action="/kereses" class="filters">
<label>Keresett <input name="q" id="q" value="{{q}}"></label>
<label>Mi szerint <select name="by" id="by">{{#byOptions}}<option value="{{value}}"{{#selected}} selected{{/selected}}>{{label}}</option>{{/byOptions}}</select></label>
<button type="submit" id="search">Keresés</button>
</form>
{{#searched}}
<p class="exports"><a id="csv" href="/kereses.csv?{{query}}">CSV</a> <a id="xlsx" href="/kereses.xlsx?{{query}}">Munkafüzet</a></p>
{{> case_rows}}
{{/searched}}
{{> foot}}
)";

// A phone number links to the search by phone, with phoneQuery for the address and phone for the
// text: a number such as +361 needs its plus sign encoded, since a bare plus in a query is read as
// a space. The text class keeps names left-aligned in a table whose other cells are right-aligned.
constexpr const char* kProducts = R"({{> head}}
<h2>A legtöbb igény termékenként</h2>
<p class="exports"><a id="csv" href="/termekek.csv">CSV</a> <a id="xlsx" href="/termekek.xlsx">Munkafüzet</a></p>
<table class="numbers" id="products">
<thead><tr><th>Cikkszám</th><th>Termék</th><th>Igény</th><th>Nyitott</th><th>Javítva</th><th>Kicserélve</th><th>Árleszállítás</th><th>Visszatérítve</th><th>Elutasítva</th></tr></thead>
<tbody>
{{#products}}<tr><td>{{sku}}</td><td class="text">{{product}}</td><td>{{claims}}</td><td>{{open}}</td><td>{{repaired}}</td><td>{{replaced}}</td><td>{{reduced}}</td><td>{{refunded}}</td><td>{{rejected}}</td></tr>{{/products}}
</tbody>
</table>
<h2>Vevők egynél több igénnyel</h2>
<p class="exports"><a id="customers-csv" href="/ugyfelek.csv">CSV</a> <a id="customers-xlsx" href="/ugyfelek.xlsx">Munkafüzet</a></p>
<table class="numbers" id="customers">
<thead><tr><th>Telefon</th><th>Igény</th><th>Nevek</th><th>Pultok</th><th>Első</th><th>Utolsó</th></tr></thead>
<tbody>
{{#customers}}<tr><td><a href="/kereses?by=telefon&amp;q={{phoneQuery}}">{{phone}}</a></td><td>{{claims}}</td><td class="text">{{names}}</td><td class="text">{{desks}}</td><td class="day">{{first}}</td><td class="day">{{last}}</td></tr>{{/customers}}
</tbody>
</table>
{{> foot}}
)";

// The form's target is the workbook itself, so submitting it downloads a file and shows no result
// page. Unlike the other desk lists, this one has no empty choice for all desks, because the
// export covers a single desk. The browser holds the form back until both dates are given.
constexpr const char* kInspection = R"({{> head}}
<p>Egy pult minden ügye egy időszakból, előzményekkel és határidőkkel, egy munkafüzetben, fogyasztóvédelmi ellenőrzéshez.</p>
<form method="get" action="/ellenorzes.xlsx" class="filters">
<label>Pult <select name="desk" id="i-desk">{{#deskOptions}}<option value="{{value}}">{{value}}</option>{{/deskOptions}}</select></label>
<label>Ettől <input type="date" name="from" id="i-from" required></label>
<label>Eddig <input type="date" name="to" id="i-to" required></label>
<button type="submit">Letöltés</button>
</form>
{{> foot}}
)";

// Uses the same head as the other pages, so the navigation is there whenever viewer is set.
constexpr const char* kError = R"({{> head}}
<p id="error">{{message}}</p>
<p><a href="/">Vissza az áttekintéshez</a></p>
{{> foot}}
)";

// The kind classes set fill for the chart's bars and background for the legend's swatches, so both
// colours must change together. They run from kind0 to kind5; a seventh kind would get SVG's
// default black bar and a swatch without colour. In number tables the first-child and text rules
// win over right alignment because their selectors are more specific.
constexpr const char* kCss =
    R"(body { font-family: "DejaVu Sans", sans-serif; margin: 0; color: #222; background: #fafafa; }
header { display: flex; justify-content: space-between; align-items: center; background: #1f3b57; color: #fff; padding: 0.4em 1em; }
header a, header .brand { color: #fff; margin-right: 1.2em; text-decoration: none; }
header .brand { font-weight: bold; }
header form { margin: 0; }
header .who { margin-right: 0.6em; }
main { padding: 0.5em 1.5em 2em; }
table { border-collapse: collapse; margin: 0.5em 0 1em; background: #fff; }
th, td { border: 1px solid #ccc; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
table.numbers td { text-align: right; }
table.numbers td:first-child, table.numbers td.text { text-align: left; }
td.day { white-space: nowrap; }
tfoot th, tfoot td { font-weight: bold; background: #eef; }
td.overdue, td.late { color: #a00; }
tr.voided td { text-decoration: line-through; color: #888; }
.error { color: #a00; font-weight: bold; }
form.login label { display: block; margin: 0.5em 0; }
form.filters label { margin-right: 1em; }
dl { display: grid; grid-template-columns: max-content auto; gap: 0.2em 1em; }
dt { font-weight: bold; }
dd { margin: 0; white-space: pre-wrap; }
svg.chart { background: #fff; border: 1px solid #ccc; }
svg .grid { stroke: #ddd; }
svg .axis { font-size: 11px; fill: #444; }
.legend { list-style: none; padding: 0; }
.legend li { display: inline-block; margin-right: 1.2em; }
.swatch { display: inline-block; width: 0.9em; height: 0.9em; margin-right: 0.3em; vertical-align: middle; }
.kind0 { fill: #2f6db0; background: #2f6db0; }
.kind1 { fill: #e0862b; background: #e0862b; }
.kind2 { fill: #4a9a4e; background: #4a9a4e; }
.kind3 { fill: #9a9a9a; background: #9a9a9a; }
.kind4 { fill: #7a7a7a; background: #7a7a7a; }
.kind5 { fill: #bababa; background: #bababa; }
)";

// The overview follows the sync: each event from /esemenyek fetches the
// numbers again and puts them in place of the old ones.
constexpr const char* kJs = R"(document.addEventListener("DOMContentLoaded", function () {
  var overview = document.getElementById("overview");
  if (!overview || !window.EventSource) return;
  var source = new EventSource(overview.getAttribute("data-live"));
  source.onmessage = function () {
    fetch("/reszlet/attekintes" + window.location.search, { credentials: "same-origin" })
      .then(function (r) { if (r.ok) return r.text(); throw new Error(r.status); })
      .then(function (html) { overview.innerHTML = html; })
      .catch(function () {});
  };
});
)";

}  // namespace

// A new template needs an entry here under the name by which pages or partials ask for it.
const std::map<std::string, std::string>& templates() {
    // Built on the first call, and concurrent first calls wait until it is complete. The returned
    // reference stays valid until the program's exit.
    static const std::map<std::string, std::string> all = {{"head", kHead},
                                                           {"foot", kFoot},
                                                           {"login", kLogin},
                                                           {"overview", kOverview},
                                                           {"overview_part", kOverviewPart},
                                                           {"case_rows", kCaseRows},
                                                           {"overdue", kOverdue},
                                                           {"case", kCase},
                                                           {"search", kSearch},
                                                           {"products", kProducts},
                                                           {"inspection", kInspection},
                                                           {"error", kError}};
    return all;
}

// The keys are the last part of the addresses in the head, so renaming a file means changing both.
// The type names UTF-8 as the text's encoding.
const std::map<std::string, StaticFile>& staticFiles() {
    static const std::map<std::string, StaticFile> all = {{"office.css", {"text/css; charset=utf-8", kCss}},
                                                          {"office.js", {"text/javascript; charset=utf-8", kJs}}};
    return all;
}

}  // namespace tamarek::office
