// The folder site installs as an app and reloads with no network: its service worker keeps the
// site's files. The page works as well without one.
if ('serviceWorker' in navigator)
    window.addEventListener('load', () => {
        navigator.serviceWorker.register('service_worker.js').catch(() => {});
    });
