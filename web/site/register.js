// The served page hands itself to its service worker, which keeps it for use without a network
// and installs each new build the server has. Past the browser's HTTP cache, so that a new build
// is seen on the next start.
if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
        navigator.serviceWorker.register('./sw.js', { scope: './', updateViaCache: 'none' }).catch(() => {
            // Without a worker (a plain http:// address, a private window) the page works as the
            // single file does, with the network.
        });
    });
}
