// The sign-in page and the choice of workplace that follows it.
import { ApiError } from "./api.js";
import { el } from "./dom.js";
import { appMark } from "./icons.js";

function page(root, cardClass, form) {
  root.replaceChildren(
    el("main", { class: "signin-screen" }, el("div", { class: `card ${cardClass}` }, form)),
  );
}

// The sign-in form, with `notice` (why the user is here again) in its message line.
// onSignedIn(login) once the server takes the user and password.
export function showSignIn(root, api, notice, onSignedIn) {
  const user = el("input", {
    id: "signin-user",
    name: "user",
    autocomplete: "username",
    required: true,
    spellcheck: "false",
  });
  const password = el("input", {
    id: "signin-password",
    name: "password",
    type: "password",
    autocomplete: "current-password",
    required: true,
  });
  const error = el("p", { class: "form-error", role: "alert" }, notice);
  const submit = el("button", { type: "submit", class: "button primary wide" }, "Ingresar");
  const form = el(
    "form",
    { class: "signin-form", "aria-labelledby": "signin-title", novalidate: true },
    el("div", { class: "signin-brand" }, appMark(), el("h1", { id: "signin-title" }, "Compras")),
    el("p", { class: "signin-subtitle" }, "Requisiciones de compra"),
    el("label", { for: "signin-user" }, "Usuario"),
    user,
    el("label", { for: "signin-password" }, "Clave"),
    password,
    error,
    submit,
  );
  form.addEventListener("submit", async (ev) => {
    ev.preventDefault();
    if (!user.value.trim() || !password.value) {
      error.textContent = "Escriba su usuario y su clave.";
      return;
    }
    submit.disabled = true;
    error.textContent = "";
    try {
      const login = await api.login(user.value.trim(), password.value);
      password.value = "";
      onSignedIn(login);
    } catch (e) {
      error.textContent = e.message;
      password.value = "";
      password.focus();
    } finally {
      submit.disabled = false;
    }
  });
  page(root, "signin-card", form);
  user.focus();
}

function workplaceText(w) {
  return `Empresa ${w.company} · Sede ${w.site} · Bodega ${w.warehouse}`;
}

// The workplaces of the sign-in answer, the first one chosen. onStarted(session) once the
// session's worker runs in the chosen one; onSignOut() goes back; onLost(error) when the
// session is gone meanwhile.
export function showChooser(root, api, login, { onStarted, onSignOut, onLost }) {
  const workplaces = Array.isArray(login.workplaces) ? login.workplaces : [];
  const error = el("p", { class: "form-error", role: "alert" });
  const options = el("div", {
    class: "workplaces",
    role: "radiogroup",
    "aria-labelledby": "chooser-title",
  });
  workplaces.forEach((w, i) => {
    const id = `workplace-${i}`;
    const radio = el("input", {
      type: "radio",
      name: "workplace",
      id,
      value: String(i),
      checked: i === 0,
      "data-company": w.company,
      "data-site": w.site,
      "data-warehouse": w.warehouse,
    });
    const text = el(
      "span",
      { class: "workplace-text" },
      el("span", { class: "workplace-label" }, w.label || workplaceText(w)),
      el("span", { class: "workplace-codes" }, workplaceText(w)),
    );
    options.append(el("label", { class: "workplace", for: id }, radio, text));
  });
  if (workplaces.length === 0)
    error.textContent = "Su usuario no tiene lugares de trabajo asignados.";
  const enter = el(
    "button",
    { type: "submit", class: "button primary", disabled: workplaces.length === 0 },
    "Entrar",
  );
  const back = el("button", { type: "button", class: "button" }, "Salir");
  back.addEventListener("click", () => onSignOut());
  const form = el(
    "form",
    { class: "chooser-form" },
    el("h1", { id: "chooser-title" }, "Lugar de trabajo"),
    el(
      "p",
      { class: "chooser-hello" },
      `Hola, ${login.name || login.user}. Elija dónde va a trabajar.`,
    ),
    options,
    error,
    el("div", { class: "form-buttons" }, back, enter),
  );
  form.addEventListener("submit", async (ev) => {
    ev.preventDefault();
    const chosen = form.querySelector('input[name="workplace"]:checked');
    if (!chosen) return;
    enter.disabled = true;
    error.textContent = "";
    try {
      onStarted(await api.start(workplaces[Number(chosen.value)]));
    } catch (e) {
      if (e instanceof ApiError && e.sessionLost) return onLost(e);
      error.textContent = e.message;
      enter.disabled = false;
    }
  });
  page(root, "chooser-card", form);
  (form.querySelector("input:checked") ?? enter).focus();
}
