// Keeping the user's place while windows are drawn again from new states.

// The controls of a window the user can reach with the keyboard, in order.
export function focusables(node) {
  return [...node.querySelectorAll("[data-id]")].filter(
    (e) => !e.disabled && e.tabIndex >= 0 && !e.closest("[inert]") && e.offsetParent !== null,
  );
}

function control(node, id) {
  return node.querySelector(`[data-id="${CSS.escape(String(id))}"]`);
}

// The control the user is in, with what they typed and not yet accepted.
export function captureFocus() {
  const a = document.activeElement;
  const win = a?.closest?.("[data-window-key]");
  if (!win || !a.dataset.id) return null;
  return {
    key: win.dataset.windowKey,
    id: a.dataset.id,
    value: "value" in a ? a.value : undefined,
    shown: a.dataset.shown,
    start: a.selectionStart ?? null,
    end: a.selectionEnd ?? null,
  };
}

// Back into the captured control of a window drawn again, with the text typed into it when the
// server still shows what it showed before. False when the control is not there any more.
export function restoreCaptured(node, kept) {
  const again = control(node, kept.id);
  if (!again) return false;
  again.focus();
  const typed = kept.value !== undefined && kept.value !== kept.shown;
  if (typed && again.dataset.shown === kept.shown) {
    again.value = kept.value;
    if (kept.start !== null && again.setSelectionRange)
      again.setSelectionRange(kept.start, kept.end);
  }
  return true;
}

// The focus on control `id` of the window, when the user can reach it.
// A lookup button is out of the Tab path: the focus the server puts there goes on to the next
// control the user can reach.
export function focusControl(node, id) {
  let target = control(node, id);
  if (target?.dataset.lookup) {
    const after = focusables(node).find(
      (e) => target.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING,
    );
    target = after ?? null;
  }
  if (!target || !focusables(node).includes(target)) return false;
  target.focus();
  return true;
}

// The focus on the control before `id` (Shift+Tab).
export function focusBefore(node, id) {
  const list = focusables(node);
  const at = list.indexOf(control(node, id));
  if (at <= 0) return false;
  list[at - 1].focus();
  return true;
}

export function focusFirst(node) {
  focusables(node)[0]?.focus();
}
