// Small DOM helpers. Every text goes in through textContent or setAttribute: the texts the
// server sends are data, never markup, so nothing here ever parses HTML.

// el("button", {class: "primary", "data-use": "?OK", onclick: fn}, "Aceptar", child...)
// Attributes whose value is a function become listeners; false, null and undefined are left
// out; true sets an empty attribute. Children are nodes or texts (texts become text nodes).
export function el(tag, attrs = {}, ...children) {
  const node = document.createElement(tag);
  setAttrs(node, attrs);
  append(node, children);
  return node;
}

const SVG_NS = "http://www.w3.org/2000/svg";

export function svg(tag, attrs = {}, ...children) {
  const node = document.createElementNS(SVG_NS, tag);
  setAttrs(node, attrs);
  append(node, children);
  return node;
}

function setAttrs(node, attrs) {
  for (const [name, value] of Object.entries(attrs)) {
    if (value === false || value === null || value === undefined) continue;
    if (typeof value === "function") {
      node.addEventListener(name.replace(/^on/, ""), value);
    } else {
      node.setAttribute(name, value === true ? "" : String(value));
    }
  }
}

function append(node, children) {
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    node.append(child instanceof Node ? child : document.createTextNode(String(child)));
  }
}

// A caption with the system's access-key marks: "&Solicitudes" shows "Solicitudes" with the S
// underlined, "&&" is a plain "&". Answers the element and the access key (lower case, or "").
export function caption(tag, text, attrs = {}) {
  // One span holds the parts, so that a flex container does not drop the blanks between them.
  const inner = el("span", { class: "caption" });
  const node = el(tag, attrs, inner);
  let key = "";
  let plain = "";
  const source = String(text ?? "");
  for (let i = 0; i < source.length; i++) {
    const ch = source[i];
    if (ch !== "&") {
      plain += ch;
      continue;
    }
    const next = source[i + 1];
    if (next === "&") {
      plain += "&";
      i++;
    } else if (next !== undefined && !key) {
      if (plain) inner.append(document.createTextNode(plain));
      plain = "";
      inner.append(el("u", { class: "access-key" }, next));
      key = next.toLowerCase();
      i++;
    }
  }
  if (plain) inner.append(document.createTextNode(plain));
  return { node, key };
}

// The text of a caption without its access-key marks.
export function plainCaption(text) {
  return String(text ?? "").replace(/&(&?)/g, "$1");
}

export function clear(node) {
  node.replaceChildren();
}
