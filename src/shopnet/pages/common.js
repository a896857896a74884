// What both pages share: the session, the live connection and building order cards.
'use strict';
const Shop = {
  session: null,
  async start() {
    const r = await fetch('/api/session', { credentials: 'same-origin' });
    if (r.status === 401) { location.replace('/pair'); return false; }
    Shop.session = await r.json();
    const who = document.getElementById('staff');
    if (who) who.textContent = Shop.session.staff;
    // The name the counter lists this device under, to find it there when revoking.
    const device = document.getElementById('device');
    if (device) device.textContent = 'この端末：' + Shop.session.device;
    return true;
  },
  async load(path) {
    const r = await fetch(path, { credentials: 'same-origin' });
    if (r.status === 401) { location.replace('/pair'); return null; }
    return (await r.json()).orders || [];
  },
  // Calls `refresh` whenever the orders change; the browser reconnects by itself.
  live(refresh) {
    const state = document.getElementById('live');
    const events = new EventSource('/api/events');
    events.onmessage = function () { if (state) state.textContent = '● 最新'; refresh(); };
    events.onerror = function () { if (state) state.textContent = '○ 再接続中'; };
  },
  el(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  },
  row(label, value, cls) {
    const r = Shop.el('div', 'row' + (cls ? ' ' + cls : ''));
    r.append(Shop.el('span', 'label', label), document.createTextNode(value));
    return r;
  },
  lines(order) {
    const t = Shop.el('table', 'lines');
    for (const l of order.lines) {
      const tr = Shop.el('tr');
      const name = Shop.el('td', '', l.name);
      if (l.option) name.append(Shop.el('span', 'option', l.option));
      tr.append(name, Shop.el('td', 'qty', '×' + l.qty));
      t.append(tr);
    }
    return t;
  },
  head(order) {
    const h = Shop.el('div', 'head');
    h.append(Shop.el('span', 'no', 'No.' + order.no + '  ' + order.orderTime));
    const s = Shop.el('span', 'status', order.statusText.replace(/^[0-9]:/, ''));
    s.style.background = order.color;
    h.append(s);
    return h;
  }
};
