// What a procedure hands the user besides its windows: the statement it put on the clipboard,
// with a copy button beside it, and the files it opened, each to open in a new tab or to
// download (by its token only; no path ever reaches the browser).
import { el } from "./dom.js";

// Draws the extras of `thread` into `box`, again only when they changed.
export function drawExtras(box, thread, fileUrl) {
  const files = thread.files ?? [];
  const signature = JSON.stringify([thread.clipboard ?? "", files]);
  if (box.dataset.signature === signature) return;
  box.dataset.signature = signature;
  const parts = [];
  if (thread.clipboard) parts.push(clipboardBar(thread.clipboard));
  if (files.length) parts.push(fileList(files, fileUrl));
  box.replaceChildren(...parts);
}

function clipboardBar(text) {
  const copy = el(
    "button",
    { type: "button", class: "button small", "data-copy": "true" },
    "Copiar",
  );
  copy.addEventListener("click", async () => {
    copy.textContent = (await copyText(text)) ? "Copiado" : "No se pudo copiar";
    setTimeout(() => (copy.textContent = "Copiar"), 1500);
  });
  return el(
    "div",
    { class: "extra clipboard" },
    el(
      "div",
      { class: "extra-head" },
      el("span", { class: "extra-title" }, "En el portapapeles"),
      copy,
    ),
    el("pre", { class: "clipboard-text", "data-clipboard": "true" }, text),
  );
}

function fileList(files, fileUrl) {
  const list = el("ul", { class: "file-list" });
  for (const f of files) {
    const url = fileUrl(f.token);
    list.append(
      el(
        "li",
        { "data-file": f.name },
        el("span", { class: "file-name" }, f.name),
        el(
          "a",
          {
            class: "button small",
            href: url,
            target: "_blank",
            rel: "noopener",
            "data-open": f.token,
          },
          "Abrir",
        ),
        el(
          "a",
          { class: "button small ghost", href: url, download: f.name, "data-download": f.token },
          "Descargar",
        ),
      ),
    );
  }
  return el(
    "div",
    { class: "extra files" },
    el("span", { class: "extra-title" }, "Archivos"),
    list,
  );
}

// Puts text on the system clipboard: the clipboard API where the page may use it, else a
// selected text area and the copy command. Answers whether it worked.
export async function copyText(text) {
  try {
    if (navigator.clipboard && window.isSecureContext) {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch {
    // Refused (no permission): the selection below still works in most browsers.
  }
  const area = el("textarea", { class: "offscreen", readonly: true, "aria-hidden": "true" });
  area.value = text;
  document.body.append(area);
  area.select();
  let copied = false;
  try {
    copied = document.execCommand("copy");
  } catch {
    copied = false;
  }
  area.remove();
  return copied;
}
