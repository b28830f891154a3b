// Message boxes and stop messages: modal dialogs over the frame. A message box shows its
// caption, its icon, its text line by line and its buttons; Enter gives the default button
// (it has the focus) and Esc what closing the box would give (Cancel, else No, else the
// default). A stop message lets the user go on or end.
import { el } from "./dom.js";
import { messageIcon } from "./icons.js";

const BUTTON_TEXT = {
  Ok: "Aceptar",
  Yes: "Sí",
  No: "No",
  Cancel: "Cancelar",
  Abort: "Anular",
  Retry: "Reintentar",
  Ignore: "Omitir",
};

let dialogCount = 0;

function shell(kind, title, content, buttons) {
  const id = `dialog-${++dialogCount}`;
  content.querySelector(".dialog-text")?.setAttribute("id", `${id}-text`);
  const box = el(
    "div",
    {
      class: `dialog ${kind}`,
      role: kind === "message" ? "dialog" : "alertdialog",
      "aria-modal": "true",
      "aria-labelledby": `${id}-title`,
      "aria-describedby": `${id}-text`,
    },
    el("header", { class: "dialog-title", id: `${id}-title` }, title),
    content,
    buttons,
  );
  return el("div", { class: "dialog-backdrop" }, box);
}

// Buttons answer once: a second click while the answer travels would be refused anyway.
function answerButtons(list, onAnswer) {
  const row = el("div", { class: "dialog-buttons" });
  let answered = false;
  for (const { value, text, primary, attrs } of list) {
    const b = el(
      "button",
      { type: "button", class: `button${primary ? " primary" : ""}`, ...attrs },
      text,
    );
    b.addEventListener("click", () => {
      if (answered) return;
      answered = true;
      for (const other of row.querySelectorAll("button")) other.disabled = true;
      onAnswer(value);
    });
    row.append(b);
  }
  return row;
}

// message: {text, lines, caption, icon, buttons, default}. Answers the backdrop element; the
// caller puts it in the dialog layer and calls focusDialog.
export function messageDialog(message, onAnswer) {
  const buttons = message.buttons?.length ? message.buttons : ["Ok"];
  const fallback = buttons.includes("Cancel")
    ? "Cancel"
    : buttons.includes("No")
      ? "No"
      : message.default;
  const lines = Array.isArray(message.lines)
    ? message.lines
    : String(message.text ?? "").split("|");
  const icon = messageIcon(message.icon);
  const content = el(
    "div",
    { class: "dialog-content" },
    icon ? el("div", { class: "dialog-icon", "data-icon": message.icon }, icon) : null,
    el("div", { class: "dialog-text" }, ...lines.map((line) => el("p", {}, line))),
  );
  const row = answerButtons(
    buttons.map((b) => ({
      value: b,
      text: BUTTON_TEXT[b] ?? b,
      primary: b === message.default,
      attrs: { "data-button": b, "data-default": b === message.default ? "true" : null },
    })),
    onAnswer,
  );
  const title = String(message.caption ?? "").trim() || "Mensaje";
  const backdrop = shell("message", title, content, row);
  backdrop.dataset.cancel = fallback ?? "";
  backdrop.addEventListener("keydown", (ev) => {
    if (ev.key === "Escape") {
      ev.preventDefault();
      ev.stopPropagation();
      row.querySelector(`[data-button="${backdrop.dataset.cancel}"]`)?.click();
    }
  });
  return backdrop;
}

// stop: {text}. The answers are "goOn" and "end".
export function stopDialog(stop, onAnswer) {
  const content = el(
    "div",
    { class: "dialog-content" },
    el("div", { class: "dialog-icon", "data-icon": "Hand" }, messageIcon("Hand")),
    el(
      "div",
      { class: "dialog-text" },
      ...String(stop.text ?? "")
        .split("|")
        .map((l) => el("p", {}, l)),
    ),
  );
  const row = answerButtons(
    [
      {
        value: "goOn",
        text: "Continuar",
        primary: true,
        attrs: { "data-answer": "goOn", title: "Seguir con el proceso" },
      },
      {
        value: "end",
        text: "Terminar",
        attrs: { "data-answer": "end", title: "Terminar el proceso" },
      },
    ],
    onAnswer,
  );
  const backdrop = shell("stop", "Detenido", content, row);
  backdrop.addEventListener("keydown", (ev) => {
    if (ev.key === "Escape") {
      ev.preventDefault();
      ev.stopPropagation();
    }
  });
  return backdrop;
}

// Puts the focus on the default button and keeps Tab inside the dialog.
export function focusDialog(backdrop) {
  const buttons = [...backdrop.querySelectorAll("button")];
  (backdrop.querySelector('[data-default="true"]') ?? buttons[0])?.focus();
  backdrop.addEventListener("keydown", (ev) => {
    if (ev.key !== "Tab" || buttons.length === 0) return;
    const at = buttons.indexOf(document.activeElement);
    const next = (at + (ev.shiftKey ? -1 : 1) + buttons.length) % buttons.length;
    ev.preventDefault();
    buttons[next].focus();
  });
}
