// What the front end reads from a picture: how wide a field is and whether it holds a number.
// Formatting and parsing stay on the server; the screen value arrives formatted.

// "@n-18.2", "@N12", "@e10.3": numbers, shown right-aligned.
export function isNumeric(picture) {
  return /^@[ne]/i.test(picture ?? "");
}

// The width a value of this picture takes, in characters (a guess for unknown pictures).
export function pictureWidth(picture) {
  const p = String(picture ?? "");
  let m = /^@s(\d+)/i.exec(p);
  if (m) return Number(m[1]);
  m = /^@[ne][-_]?(\d+)/i.exec(p);
  if (m) return Number(m[1]);
  if (/^@d/i.test(p)) return 10;
  if (/^@t/i.test(p)) return 8;
  return 20;
}

// The longest text a picture takes, for the input's maxlength; 0 when it does not say. A
// number's width counts its sign, separators and decimals, as the field shows them.
export function pictureMaxLength(picture) {
  const p = String(picture ?? "");
  const m = /^@s(\d+)/i.exec(p) ?? /^@[ne][-_]?(\d+)/i.exec(p);
  return m ? Number(m[1]) : 0;
}
