// Pairs this phone with the code of the counter's QR code (after "#", never sent in a URL) or
// typed by hand, then opens the delivery page.
'use strict';
(function () {
  const form = document.getElementById('pairForm');
  const input = document.getElementById('code');
  const box = document.getElementById('message');
  function show(text) { box.textContent = text; box.hidden = false; }
  async function pair(code) {
    try {
      const r = await fetch('/api/pair', {
        method: 'POST', credentials: 'same-origin',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ code: code })
      });
      const data = await r.json();
      if (r.ok) { location.replace('/'); return; }
      show(data.message || '登録できませんでした。');
    } catch (e) {
      show('お店のネットワークにつながっていません。');
    }
  }
  form.addEventListener('submit', function (ev) { ev.preventDefault(); pair(input.value); });
  const fromQr = location.hash.replace(/^#/, '');
  if (/^[0-9]{8}$/.test(fromQr)) {
    history.replaceState(null, '', location.pathname);
    input.value = fromQr;
    pair(fromQr);
  }
})();
