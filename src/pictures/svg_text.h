#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// An SVG's text as its XML parser and its style sheets read it, so that what is looked for in
// it is found however it is written: the bytes decoded in the encoding their byte-order mark,
// their first characters or their XML declaration give (UTF-8 when none does), then the XML
// character references (&#x75; &#117;) and the five named entities resolved once, then the CSS
// escapes (\75, \000075 , \u) resolved once. Each step is one pass over the text. None when
// the encoding declared is one this program cannot read.
std::optional<QString> svgText(const QByteArray& bytes);
