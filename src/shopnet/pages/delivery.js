// The delivery staff's page: their own deliveries and the ones not yet taken, with the steps.
'use strict';
(function () {
  const list = document.getElementById('orders');
  let notice = null; // {text, ok, key}: the answer to the last step pressed
  const steps = [[1, '出発'], [2, '配達完了'], [3, '容器回収']];

  function mapLink(query) {
    const q = encodeURIComponent(query);
    return /iPhone|iPad|iPod|Macintosh/.test(navigator.userAgent) ? 'maps://?q=' + q : 'geo:0,0?q=' + q;
  }

  function card(order) {
    const c = Shop.el('section', 'order');
    c.dataset.key = order.key;
    c.append(Shop.head(order));
    const b = Shop.el('div', 'body');
    if (notice && notice.key === order.key)
      b.append(Shop.el('div', 'notice' + (notice.ok ? ' ok' : ''), notice.text));
    b.append(Shop.el('div', 'name', order.name + ' 様'));
    b.append(Shop.el('div', 'address', order.address));
    if (order.building) b.append(Shop.el('div', 'address', order.building));
    if (order.place) b.append(Shop.row('指定場所', order.place));
    if (order.designated) b.append(Shop.row('指定時間', order.designated, 'designated'));
    const links = Shop.el('div', 'links');
    if (order.dial) { const t = Shop.el('a', 'tel', '電話 ' + order.tel); t.href = 'tel:' + order.dial; links.append(t); }
    if (order.mapQuery) { const m = Shop.el('a', 'map', '地図'); m.href = mapLink(order.mapQuery); links.append(m); }
    b.append(links);
    b.append(Shop.lines(order));
    b.append(Shop.row('集金', order.billed, 'money'));
    if (order.change) b.append(Shop.row('お釣り', order.change));
    if (order.remarks) b.append(Shop.row('備考', order.remarks));
    if (order.deliveryStaff) b.append(Shop.row('配達', order.deliveryStaff));
    c.append(b);
    const s = Shop.el('div', 'steps');
    for (const [n, label] of steps) {
      const btn = Shop.el('button', 'step', label);
      btn.type = 'button';
      btn.dataset.step = n;
      btn.disabled = order.status !== n;
      btn.addEventListener('click', function () { press(order, n, btn); });
      s.append(btn);
    }
    c.append(s);
    return c;
  }

  async function press(order, step, btn) {
    btn.disabled = true;
    try {
      const r = await fetch('/api/step', {
        method: 'POST', credentials: 'same-origin',
        headers: { 'Content-Type': 'application/json', 'X-Request-Token': Shop.session.requestToken },
        body: JSON.stringify({ key: order.key, step: step, stamp: order.stamp })
      });
      if (r.status === 401) { location.replace('/pair'); return; }
      const data = await r.json();
      notice = { text: data.message, ok: r.ok, key: order.key };
    } catch (e) {
      notice = { text: 'つながりません。もう一度押してください。', ok: false, key: order.key };
    }
    refresh();
  }

  async function refresh() {
    const orders = await Shop.load('/api/deliveries');
    if (orders === null) return;
    list.replaceChildren();
    if (notice && !orders.some(function (o) { return o.key === notice.key; }))
      list.append(Shop.el('div', 'notice' + (notice.ok ? ' ok' : ''), notice.text));
    if (orders.length === 0) list.append(Shop.el('div', 'empty', '配達する注文はありません。'));
    for (const o of orders) list.append(card(o));
  }

  Shop.start().then(function (ok) { if (ok) { refresh(); Shop.live(refresh); } });
})();
