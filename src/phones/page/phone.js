// The phone's page: pairs with the laptop, then shows the host's console or a team's buzzer.
// Every tap is signed with the phone's secret and numbered on its connection; the secret
// never leaves the phone after it arrives, and stays in localStorage for the next connection.
"use strict";
(function () {
  const KEY = "triviada.phone";
  const RETRY_MS = [0, 250, 500, 1000, 2000];

  // SHA-256 and HMAC (plain HTTP pages have no WebCrypto).
  const K = new Uint32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2]);

  function sha256(bytes) {
    const length = bytes.length;
    const padded = new Uint8Array(((length + 9 + 63) >> 6) << 6);
    padded.set(bytes);
    padded[length] = 0x80;
    const view = new DataView(padded.buffer);
    view.setUint32(padded.length - 8, Math.floor(length / 0x20000000));
    view.setUint32(padded.length - 4, (length << 3) >>> 0);
    const h = new Uint32Array([0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);
    const w = new Uint32Array(64);
    const rotr = (x, n) => (x >>> n) | (x << (32 - n));
    for (let block = 0; block < padded.length; block += 64) {
      for (let t = 0; t < 16; t++) w[t] = view.getUint32(block + 4 * t);
      for (let t = 16; t < 64; t++) {
        const s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >>> 3);
        const s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >>> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
      }
      let [a, b, c, d, e, f, g, hh] = h;
      for (let t = 0; t < 64; t++) {
        const t1 = (hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[t] + w[t]) >>> 0;
        const t2 = ((rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) >>> 0;
        hh = g; g = f; f = e; e = (d + t1) >>> 0; d = c; c = b; b = a; a = (t1 + t2) >>> 0;
      }
      h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
    }
    const out = new Uint8Array(32);
    const outView = new DataView(out.buffer);
    for (let n = 0; n < 8; n++) outView.setUint32(4 * n, h[n]);
    return out;
  }

  const utf8 = (text) => new TextEncoder().encode(text);
  const hex = (bytes) => Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
  const unhex = (text) => new Uint8Array(text.match(/../g).map((pair) => parseInt(pair, 16)));

  function hmac(key, text) {
    const k = key.length > 64 ? sha256(key) : key;
    const inner = new Uint8Array(64), outer = new Uint8Array(64);
    for (let n = 0; n < 64; n++) {
      inner[n] = (k[n] || 0) ^ 0x36;
      outer[n] = (k[n] || 0) ^ 0x5c;
    }
    const message = utf8(text);
    const first = new Uint8Array(64 + message.length);
    first.set(inner); first.set(message, 64);
    const second = new Uint8Array(64 + 32);
    second.set(outer); second.set(sha256(first), 64);
    return sha256(second);
  }

  const $ = (id) => document.getElementById(id);
  const sections = ["join", "waiting", "host", "team"];
  function showOnly(name) {
    for (const section of sections) $(section).hidden = section !== name;
  }
  const say = (id, text) => { $(id).textContent = text; };

  let socket = null;
  let challenge = "";
  let seq = 0;
  let proven = false;
  let retries = 0;
  let retryTimer = 0;
  let hiddenSince = 0;
  let pairing = null; // {code, nonce, name} while a code is being tried
  let role = "";
  let unsent = false; // a buzz that has no answer from the laptop yet

  function saved() {
    try { return JSON.parse(localStorage.getItem(KEY) || "null"); } catch (e) { return null; }
  }
  function forget(note) {
    localStorage.removeItem(KEY);
    role = "";
    showOnly("join");
    say("joinNote", note);
  }

  function send(message) { socket.send(JSON.stringify(message)); }

  function signed(body) {
    const phone = saved();
    if (!socket || socket.readyState !== WebSocket.OPEN || !proven || !phone) return false;
    seq += 1;
    const text = "cmd\n" + challenge + "\n" + seq + "\n" + body;
    send({t: "cmd", seq: seq, body: body, mac: hex(hmac(unhex(phone.secret), text))});
    return true;
  }

  function introduce() {
    const phone = saved();
    if (pairing) {
      const proof = hmac(utf8(pairing.code), "pair\n" + challenge + "\n" + pairing.nonce);
      send({t: "pair", nonce: pairing.nonce, proof: hex(proof), name: pairing.name});
    } else if (phone) {
      send({t: "hello", id: phone.id, proof: hex(hmac(unhex(phone.secret), "hello\n" + challenge))});
    } else {
      showOnly("join");
    }
  }

  function paired(message) {
    const wrap = hmac(utf8(pairing.code), "wrap\n" + challenge + "\n" + pairing.nonce);
    const key = unhex(message.key);
    const secret = key.map((b, n) => b ^ wrap[n]);
    localStorage.setItem(KEY, JSON.stringify({id: message.id, secret: hex(secret)}));
    pairing = null;
    welcome(message.role);
  }

  function welcome(given) {
    role = given;
    proven = true;
    retries = 0;
    showOnly(role);
    say("link", "");
  }

  const handlers = {
    challenge(message) { challenge = message.nonce; seq = 0; proven = false; introduce(); },
    paired,
    welcome(message) { welcome(message.role); },
    waiting() { showOnly("waiting"); },
    refused(message) { pairing = null; showOnly("join"); say("joinNote", message.why); },
    unknown() { forget("Ноутбук не знает этот телефон. Войдите снова."); },
    removed() { forget("Ведущий убрал этот телефон из игры."); },
    state(message) { (message.role === "host" ? showHost : showTeam)(message); },
    picture: showPicture,
    ack(message) {
      if (role !== "team") return;
      unsent = false;
      if (!message.done) return;
      const place = message.place;
      say("teamNote", place === 0 ? "Вопрос не открыт: нажатие видит только ведущий"
                                  : place === 1 ? "Вы первые!" : "Вы вторые");
    },
  };

  function showHost(state) {
    for (const name of ["round", "judged", "team1", "team2", "wrong", "questionHeading",
                        "question", "answerHeading", "answer", "nextStep"])
      say("host" + name[0].toUpperCase() + name.slice(1), state[name]);
    say("hostCountdown", state.countdown);
    say("hostBuzzes", state.buzzes.length ? "Кнопки: " + state.buzzes.join("; ") : "");
    const box = $("hostButtons");
    if (box.children.length !== state.buttons.length) {
      box.textContent = "";
      for (const button of state.buttons) {
        const element = document.createElement("button");
        element.type = "button";
        element.dataset.word = button.word;
        element.addEventListener("click", () => signed(button.word));
        box.appendChild(element);
      }
    }
    state.buttons.forEach((button, n) => {
      const element = box.children[n];
      element.textContent = button.caption;
      element.disabled = !button.usable;
      element.className = n < 7 ? "number" : n >= 11 ? "wide" : n >= 8 ? "judge" : "";
    });
  }

  // A question's or an answer's picture on the host's phone, kept until the next one; only
  // a data: address of an image goes into the <img>, and a note only as text.
  function showPicture(message) {
    const side = {question: "hostQuestion", answer: "hostAnswer"}[message.side];
    if (!side) return;
    const image = $(side + "Picture");
    const data = typeof message.data === "string" && /^data:image\/(jpeg|png);base64,/.test(message.data)
      ? message.data : "";
    if (data) {
      image.src = data;
      if (typeof message.alt === "string" && message.alt) image.alt = message.alt;
    } else {
      image.removeAttribute("src");
    }
    image.hidden = !data;
    const note = typeof message.note === "string" ? message.note : "";
    say(side + "PictureNote", note);
    $(side + "PictureNote").hidden = !note;
  }

  function showTeam(state) {
    say("teamName", state.team);
    say("teamScore", state.score);
    const buzz = $("buzz");
    buzz.classList.toggle("open", state.open && !state.place);
    buzz.classList.toggle("pressed", state.place > 0);
    if (state.place > 0) say("teamNote", state.place === 1 ? "Вы первые!" : "Вы вторые");
    else if (!unsent) say("teamNote", state.open ? "Вопрос открыт — жмите!" : "Ждите вопроса");
  }

  function buzz() {
    if (signed("buzz")) {
      unsent = true;
      say("teamNote", "Отправлено…");
    } else {
      say("teamNote", "Не отправлено: нет связи с ноутбуком. Нажмите ещё раз, когда появится связь.");
    }
  }

  function connect() {
    clearTimeout(retryTimer);
    if (socket) {
      socket.onclose = null;
      socket.close();
    }
    proven = false;
    socket = new WebSocket("ws://" + location.host + "/socket");
    socket.onmessage = (event) => {
      let message;
      try { message = JSON.parse(event.data); } catch (e) { return; }
      const handler = handlers[message.t];
      if (handler) handler(message);
    };
    socket.onclose = () => {
      proven = false;
      if (unsent) say("teamNote", "Не отправлено: связь прервалась. Нажмите ещё раз.");
      unsent = false;
      say("link", "Нет связи с ноутбуком — соединяемся…");
      retryTimer = setTimeout(connect, RETRY_MS[Math.min(retries++, RETRY_MS.length - 1)]);
    };
  }

  // A phone that slept or lost the Wi-Fi may hold a connection that is gone without a word:
  // on waking it starts a new one at once.
  function woken() {
    if (!proven || performance.now() - hiddenSince > 1000) connect();
  }
  document.addEventListener("visibilitychange", () => {
    if (document.hidden) hiddenSince = performance.now();
    else woken();
  });
  document.addEventListener("resume", () => { hiddenSince = 0; connect(); });
  window.addEventListener("online", () => connect());
  window.addEventListener("pageshow", (event) => { if (event.persisted) connect(); });

  function nonce() { return hex(crypto.getRandomValues(new Uint8Array(16))); }

  $("joinForm").addEventListener("submit", (event) => {
    event.preventDefault();
    pairing = {code: $("joinCode").value.trim(), nonce: nonce(), name: $("joinName").value.trim()};
    say("joinNote", "Проверяем код…");
    connect();
  });
  $("buzz").addEventListener("click", buzz);

  // The host's code comes in the QR code's address, after '#': never sent over the network,
  // and gone from the address bar once read.
  const hash = /^#p=([0-9a-f]{32})$/.exec(location.hash);
  if (hash) {
    pairing = {code: hash[1], nonce: nonce(), name: ""};
    history.replaceState(null, "", location.pathname);
  }
  connect();
})();
