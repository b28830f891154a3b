// The system's key codes for browser key events: the key's code (F1 = 112, Enter = 13, the
// letters and digits as their upper-case characters...) plus 256 with Shift, 512 with Ctrl and
// 1024 with Alt, so Alt+F11 = 1146 and Alt+F12 = 1147. 0 for a key without a code.

const NAMED = {
  Enter: 13,
  Escape: 27,
  PageUp: 33,
  PageDown: 34,
  End: 35,
  Home: 36,
  ArrowLeft: 37,
  ArrowUp: 38,
  ArrowRight: 39,
  ArrowDown: 40,
  Insert: 45,
  Delete: 46,
};

export function keyCode(ev) {
  let code = 0;
  const f = /^F(\d{1,2})$/.exec(ev.key);
  if (f) code = 111 + Number(f[1]);
  else if (/^Key[A-Z]$/.test(ev.code)) code = ev.code.charCodeAt(3);
  else if (/^Digit\d$/.test(ev.code)) code = ev.code.charCodeAt(5);
  else code = NAMED[ev.key] ?? 0;
  if (!code) return 0;
  return code + (ev.shiftKey ? 256 : 0) + (ev.ctrlKey ? 512 : 0) + (ev.altKey ? 1024 : 0);
}
