// The kitchen's page: orders not yet departed, oldest first, in large type; a chime for a new
// order once someone has allowed the page to play sound.
'use strict';
(function () {
  const list = document.getElementById('orders');
  const soundButton = document.getElementById('sound');
  let audio = null;
  let known = null; // keys already shown

  soundButton.addEventListener('click', function () {
    audio = audio || new (window.AudioContext || window.webkitAudioContext)();
    audio.resume();
    soundButton.textContent = '音：オン';
    chime();
  });

  function chime() {
    if (!audio) return;
    const t = audio.currentTime;
    for (const [i, f] of [[0, 880], [1, 660]]) {
      const o = audio.createOscillator();
      const g = audio.createGain();
      o.frequency.value = f;
      g.gain.setValueAtTime(0.4, t + i * 0.25);
      g.gain.exponentialRampToValueAtTime(0.001, t + i * 0.25 + 0.4);
      o.connect(g).connect(audio.destination);
      o.start(t + i * 0.25);
      o.stop(t + i * 0.25 + 0.45);
    }
  }

  function card(order) {
    const c = Shop.el('section', 'order');
    c.dataset.key = order.key;
    c.append(Shop.head(order));
    const b = Shop.el('div', 'body');
    b.append(Shop.el('div', 'name', order.name + ' 様'));
    if (order.designated) b.append(Shop.row('指定時間', order.designated, 'designated'));
    b.append(Shop.lines(order));
    c.append(b);
    return c;
  }

  async function refresh() {
    const orders = await Shop.load('/api/kitchen');
    if (orders === null) return;
    const keys = new Set(orders.map(function (o) { return o.key; }));
    if (known && orders.some(function (o) { return !known.has(o.key); })) chime();
    known = keys;
    list.replaceChildren();
    if (orders.length === 0) list.append(Shop.el('div', 'empty', '未出発の注文はありません。'));
    for (const o of orders) list.append(card(o));
  }

  Shop.start().then(function (ok) { if (ok) { refresh(); Shop.live(refresh); } });
})();
