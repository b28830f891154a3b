// The host's HTTP API. Every POST but the sign-in carries the session's CSRF token in the
// X-CSRF-Token header; the session cookie itself is HttpOnly and never seen here. The token
// lives in memory only: a page loaded again asks the server for it (resume).

export class ApiError extends Error {
  constructor(status, message, body) {
    super(message);
    this.status = status; // 0 when the server could not be reached
    this.body = body;
  }
  // The session is gone (signed out elsewhere, expired, or its worker ended): sign in again.
  get sessionLost() {
    return this.status === 401 || this.status === 410;
  }
}

export class Api {
  #csrf = "";

  get signedIn() {
    return this.#csrf !== "";
  }

  async #request(method, path, body) {
    const headers = { Accept: "application/json" };
    if (body !== undefined) headers["Content-Type"] = "application/json";
    if (method !== "GET" && this.#csrf) headers["X-CSRF-Token"] = this.#csrf;
    let response;
    try {
      response = await fetch(path, {
        method,
        headers,
        body: body === undefined ? undefined : JSON.stringify(body),
        credentials: "same-origin",
        cache: "no-store",
      });
    } catch {
      throw new ApiError(0, "No hay conexión con el servidor.");
    }
    let data = null;
    try {
      data = await response.json();
    } catch {
      data = null;
    }
    if (!response.ok) {
      const text = data && typeof data.error === "string" ? data.error : `Error ${response.status}`;
      throw new ApiError(response.status, text, data);
    }
    return data ?? {};
  }

  // {user, name, workplaces: [{company, site, warehouse, label}], csrf}
  async login(user, password) {
    const answer = await this.#request("POST", "/api/login", { user, password });
    this.#csrf = typeof answer.csrf === "string" ? answer.csrf : "";
    return answer;
  }

  // Starts (or joins) the session's worker in one of the user's workplaces: the session state.
  start(workplace) {
    const { company, site, warehouse } = workplace;
    return this.#request("POST", "/api/start", { company, site, warehouse });
  }

  state() {
    return this.#request("GET", "/api/state");
  }

  // A page loaded again: the session its cookie names, if any. Answers the session state
  // ("started": true) or, before a workplace was chosen, the sign-in answer ("started":
  // false); either way with the session's CSRF token, which is kept.
  async resume() {
    const answer = await this.#request("GET", "/api/state");
    if (typeof answer.csrf === "string") this.#csrf = answer.csrf;
    return answer;
  }

  // Opens a menu entry by its text as the menu shows it ("&Solicitudes").
  menu(entry) {
    return this.#request("POST", "/api/menu", { entry });
  }

  // Hands a protocol event to a procedure thread.
  event(thread, event) {
    return this.#request("POST", "/api/event", { thread, event });
  }

  async logout() {
    try {
      await this.#request("POST", "/api/logout", {});
    } finally {
      this.#csrf = "";
    }
  }

  forget() {
    this.#csrf = "";
  }

  // The session's news pushed over a WebSocket: `onState` gets each newer session state, and
  // `onClosed` is called once when the socket closes (or never opened). The CSRF token goes as
  // a subprotocol, since a page cannot add a header to the upgrade. Null without WebSockets.
  feed(onState, onClosed) {
    if (typeof WebSocket !== "function" || !this.#csrf) return null;
    const scheme = location.protocol === "https:" ? "wss:" : "ws:";
    let socket;
    try {
      socket = new WebSocket(`${scheme}//${location.host}/api/feed`, ["pavrq", `csrf.${this.#csrf}`]);
    } catch {
      return null;
    }
    socket.addEventListener("message", (m) => {
      let state = null;
      try {
        state = JSON.parse(m.data);
      } catch {
        return;
      }
      if (state && Array.isArray(state.threads)) onState(state);
    });
    socket.addEventListener("close", () => onClosed(), { once: true });
    return socket;
  }

  fileUrl(token) {
    return `/api/file/${encodeURIComponent(token)}`;
  }
}

// The session state out of an answer to a menu or event post: the state itself, or the reply
// of the window protocol ({delivered, error, timedOut, state}) around it.
export function sessionOf(answer) {
  if (answer && Array.isArray(answer.threads)) return answer;
  if (answer && answer.state && Array.isArray(answer.state.threads)) return answer.state;
  return null;
}

// What a post reply says besides the state: {delivered, error, timedOut}.
export function outcomeOf(answer) {
  const reply = answer && answer.reply && typeof answer.reply === "object" ? answer.reply : answer;
  return {
    delivered: reply?.delivered !== false,
    error: typeof reply?.error === "string" ? reply.error : "",
    timedOut: reply?.timedOut === true,
  };
}
