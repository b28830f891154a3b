// The icons of message boxes and of the frame, drawn as inline SVG through DOM calls.
import { svg } from "./dom.js";

function frame(...shapes) {
  return svg(
    "svg",
    { viewBox: "0 0 32 32", width: 32, height: 32, "aria-hidden": "true" },
    ...shapes,
  );
}

const DRAW = {
  // A blue disc with an "i".
  Information: () =>
    frame(
      svg("circle", { cx: 16, cy: 16, r: 15, class: "icon-fill" }),
      svg("circle", { cx: 16, cy: 9.5, r: 2, class: "icon-mark" }),
      svg("rect", { x: 14, y: 13.5, width: 4, height: 11, rx: 1.2, class: "icon-mark" }),
    ),
  // An amber triangle with "!".
  Exclamation: () =>
    frame(
      svg("path", { d: "M16 2 L31 29 H1 Z", class: "icon-fill", "stroke-linejoin": "round" }),
      svg("rect", { x: 14.2, y: 10.5, width: 3.6, height: 10, rx: 1.2, class: "icon-mark" }),
      svg("circle", { cx: 16, cy: 24.5, r: 2, class: "icon-mark" }),
    ),
  // A blue disc with "?".
  Question: () =>
    frame(
      svg("circle", { cx: 16, cy: 16, r: 15, class: "icon-fill" }),
      svg("path", {
        d: "M11.5 12.5 a4.5 4.5 0 1 1 6.8 3.9 c-1.5 0.9 -2.3 1.7 -2.3 3.6",
        class: "icon-stroke",
        fill: "none",
      }),
      svg("circle", { cx: 16, cy: 24.5, r: 2, class: "icon-mark" }),
    ),
  // A red octagon with a cross: the stop hand.
  Hand: () =>
    frame(
      svg("path", { d: "M10 1 H22 L31 10 V22 L22 31 H10 L1 22 V10 Z", class: "icon-fill" }),
      svg("path", { d: "M11 11 L21 21 M21 11 L11 21", class: "icon-stroke", fill: "none" }),
    ),
};

// The icon of a message box by the protocol's name; null for "None" or an unknown name.
export function messageIcon(name) {
  const draw = DRAW[name];
  if (!draw) return null;
  const icon = draw();
  icon.setAttribute("class", `icon icon-${name.toLowerCase()}`);
  return icon;
}

// The little mark of the frame's title: a stack of forms.
export function appMark() {
  return svg(
    "svg",
    { viewBox: "0 0 24 24", width: 22, height: 22, class: "app-mark", "aria-hidden": "true" },
    svg("rect", { x: 3, y: 5, width: 14, height: 16, rx: 2, class: "mark-back" }),
    svg("rect", { x: 7, y: 2, width: 14, height: 16, rx: 2, class: "mark-front" }),
    svg("path", { d: "M10 7 H18 M10 10.5 H18 M10 14 H15", class: "mark-lines", fill: "none" }),
  );
}
